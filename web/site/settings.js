// The settings page: every field is a key of "Settei.ini", written through the module's
// store code as soon as it changes; the user's idioms are checked by the same code the
// screen reads them with. A refused value leaves the file and the field as they were and
// says why.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const switches = ['ImiHyoji', 'Sound', 'NoShow', 'Add', 'Yusen'];
  const fonts = ['ＭＳ Ｐ明朝', 'ＭＳ 明朝', 'ＭＳ Ｐゴシック', 'ＭＳ ゴシック'];
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  function showMessage(text) {
    const box = $('message');
    box.textContent = text || '';
    box.hidden = !text;
  }

  function read() { return JSON.parse(Module.ccall('pomuran_settings_read', 'string', [], [])); }

  function show(values) {
    for (const key of switches) $(key).checked = values[key] === 1;
    $('BallSpeed').value = String(values.BallSpeed);
    const select = $('FontName');
    if (![...select.options].some((o) => o.value === values.FontName)) {
      select.append(new Option(values.FontName + '（この書体は使えません）', values.FontName));
    }
    select.value = values.FontName;
    $('idiomCount').textContent = '有効な言葉: ' + values.idioms + ' 個';
  }

  // Writes one key; on refusal the message shows and the fields show the file again.
  function write(key, value) {
    const problem = Module.ccall('pomuran_setting_write', 'string', ['string', 'string'], [key, String(value)]);
    showMessage(problem);
    show(read());
    if (!problem) pomuranStorage.save(showMessage);
    return !problem;
  }

  // The file's text in the encoding it was saved in: UTF-16 or UTF-8 by their marks or
  // their form, otherwise Shift-JIS (the browser's shift_jis is Windows' code page 932).
  function decode(bytes) {
    if (bytes[0] === 0xFF && bytes[1] === 0xFE) return new TextDecoder('utf-16le').decode(bytes.subarray(2));
    if (bytes[0] === 0xFE && bytes[1] === 0xFF) return new TextDecoder('utf-16be').decode(bytes.subarray(2));
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      return new TextDecoder('shift_jis').decode(bytes);
    }
  }

  function readIdioms() {
    const at = Module._malloc(4);
    const length = Module._pomuran_idioms_read(at);
    const start = Module.HEAPU32[at >> 2];
    Module._free(at);
    return decode(Module.HEAPU8.slice(start, start + length));
  }

  // Copies `bytes` into the module's memory for the call `use(at)` and frees them after it.
  function withModuleBytes(bytes, use) {
    const at = Module._malloc(bytes.length || 1);
    Module.HEAPU8.set(bytes, at);
    try {
      return use(at);
    } finally {
      Module._free(at);
    }
  }

  // A list entry: its text and a 削除 button that calls `onDelete`.
  function deletableItem(text, onDelete) {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = text;
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = '削除';
    remove.addEventListener('click', onDelete);
    item.append(name, ' ', remove);
    return item;
  }

  // Stores the bytes as they are (the screen reads all three encodings) when they hold a
  // valid idiom.
  function writeIdioms(bytes) {
    const problem = withModuleBytes(bytes, (at) => Module.UTF8ToString(Module._pomuran_idioms_write(at, bytes.length)));
    showMessage(problem);
    if (!problem) {
      $('idioms').value = readIdioms();
      show(read());
      pomuranStorage.save(showMessage);
    }
    return !problem;
  }

  // The list as stored, an entry a line (an empty entry stays in its place), each with its
  // delete button.
  function showPictures() {
    const list = $('pictureList');
    list.textContent = '';
    const paths = Module.ccall('pomuran_pictures_list', 'string', [], []).split('\n');
    paths.pop();  // the text ends with a line break
    paths.forEach((path, position) => {
      list.append(deletableItem(path.split(/[\\/]/).pop(), () => removePicture(position)));
    });
  }

  function removePicture(position) {
    const problem = Module.ccall('pomuran_picture_remove', 'string', ['number'], [position]);
    showMessage(problem);
    showPictures();
    show(read());
    if (!problem) pomuranStorage.save(showMessage);
  }

  // Each picture is checked by the screen's decoders and kept in the user's folder; a
  // picture that does not decode is refused with its name.
  async function addPictures(files) {
    const problems = [];
    for (const file of files) {
      if (file.size > 64 << 20) { problems.push(file.name + ' は大きすぎます（64 MB まで）。'); continue; }
      const bytes = new Uint8Array(await file.arrayBuffer());
      const problem = withModuleBytes(bytes, (at) =>
        Module.ccall('pomuran_picture_add', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length]));
      if (problem) problems.push(problem);
    }
    showMessage(problems.join(' '));
    showPictures();
    show(read());
    pomuranStorage.save(showMessage);
  }

  // The music choice: the radio group as the dialog's, the one song and the random set as
  // files the user picks (kept in the user's folder by the module). Choosing a song or a set
  // that is not there yet opens its file chooser first; nothing is written until a file is
  // taken. Each file chooser is usable only while its item is selected, as the dialog's buttons.
  function readMusic() { return JSON.parse(Module.ccall('pomuran_music_read', 'string', [], [])); }

  function selectedMusic() {
    const on = document.querySelector('input[name="BGM"]:checked');
    return on ? Number(on.value) : 2;
  }

  function showMusic(music, select) {
    if (select) for (const radio of document.getElementsByName('BGM')) radio.checked = Number(radio.value) === music.mode;
    $('singleName').textContent = music.single;
    $('randomFolder').textContent = music.folder + (music.songs.length ? '（' + music.songs.length + ' 曲）' : '');
    const list = $('randomList');
    list.textContent = '';
    for (const name of music.songs) list.append(deletableItem(name, () => removeSong(name)));
    $('singleSong').disabled = selectedMusic() !== 0;
    $('randomSongs').disabled = selectedMusic() !== 1;
  }

  // After a write: a refusal shows its message and the stored choice again; else it is saved.
  function musicDone(problem, select) {
    showMessage(problem);
    showMusic(readMusic(), select || Boolean(problem));
    if (!problem) pomuranStorage.save(showMessage);
  }

  function chooseMusic(mode) {
    const music = readMusic();
    showMusic(music, false);
    if (mode === 0 && !music.singleSet) { $('singleSong').click(); return; }
    if (mode === 1 && !music.songs.length) { $('randomSongs').click(); return; }
    musicDone(Module.ccall('pomuran_music_mode', 'string', ['number'], [mode]), true);
  }

  const maxSongBytes = 16 << 20;

  async function takeSingleSong(file) {
    if (file.size > maxSongBytes) { showMessage(file.name + ' は大きすぎます（16 MB まで）。'); return; }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = withModuleBytes(bytes, (at) =>
      Module.ccall('pomuran_music_single', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length]));
    musicDone(problem, !problem);
  }

  // The picked songs go to the module in one call, so that either all of them are kept or none.
  async function addRandomSongs(files) {
    const big = files.filter((f) => f.size > maxSongBytes);
    if (big.length) { showMessage(big.map((f) => f.name).join('、') + ' は大きすぎます（16 MB まで）。曲は追加されませんでした。'); return; }
    const parts = await Promise.all(files.map(async (f) => new Uint8Array(await f.arrayBuffer())));
    const total = parts.reduce((n, p) => n + p.length, 0);
    const at = Module._malloc(total || 1), lengths = Module._malloc(4 * parts.length);
    let offset = 0;
    parts.forEach((p, i) => {
      Module.HEAPU8.set(p, at + offset);
      Module.HEAP32[(lengths >> 2) + i] = p.length;
      offset += p.length;
    });
    const names = files.map((f) => f.name.replace(/[\r\n]/g, '')).join('\n');
    const problem = Module.ccall('pomuran_music_random_add', 'string', ['string', 'number', 'number', 'number'],
      [names, at, lengths, parts.length]);
    Module._free(at);
    Module._free(lengths);
    musicDone(problem, !problem);
  }

  function removeSong(name) {
    const before = readMusic().mode;
    const problem = Module.ccall('pomuran_music_random_remove', 'string', ['string'], [name]);
    musicDone(problem, true);
    if (!problem && before === 1 && readMusic().mode !== 1) {
      showMessage('ランダムBGMの曲がなくなったので、ＢＧＭを流さない設定にしました。');
    }
  }

  function startMusic() {
    showMusic(readMusic(), true);
    for (const radio of document.getElementsByName('BGM')) {
      radio.addEventListener('change', () => { if (radio.checked) chooseMusic(Number(radio.value)); });
    }
    $('singleSong').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (file) await takeSingleSong(file);
      e.target.value = '';
    });
    $('randomSongs').addEventListener('change', async (e) => {
      const files = [...e.target.files];
      if (files.length) await addRandomSongs(files);
      e.target.value = '';
    });
  }

  function start() {
    const select = $('FontName');
    for (const name of fonts) select.append(new Option(name, name));
    show(read());
    $('idioms').value = readIdioms();
    for (const key of switches) $(key).addEventListener('change', (e) => write(key, e.target.checked ? 1 : 0));
    $('BallSpeed').addEventListener('change', (e) => write('BallSpeed', e.target.value));
    select.addEventListener('change', (e) => write('FontName', e.target.value));
    // The text area's text is saved as UTF-8 with its mark, so no reader takes it for Shift-JIS.
    $('saveIdioms').addEventListener('click', () => {
      const text = new TextEncoder().encode($('idioms').value.replace(/\r?\n/g, '\r\n'));
      const bytes = new Uint8Array(text.length + 3);
      bytes.set([0xEF, 0xBB, 0xBF]);
      bytes.set(text, 3);
      writeIdioms(bytes);
    });
    $('idiomFile').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (!file) return;
      if (file.size > 8 << 20) { showMessage('ファイルが大きすぎます（8 MB まで）。'); return; }
      writeIdioms(new Uint8Array(await file.arrayBuffer()));
      e.target.value = '';
    });
    $('pictures').addEventListener('change', async (e) => {
      await addPictures([...e.target.files]);
      e.target.value = '';
    });
    showPictures();
    startMusic();
    $('fields').disabled = false;
    resolveReady();
  }

  window.Module = {
    preRun: [pomuranStorage.preRun(showMessage)],
    onRuntimeInitialized: start,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.pomuranSettings = { ready, read: () => read(), music: () => readMusic() };
})();
