// The settings page: every field is a key of "Settei.ini", written through the module's
// store code as soon as it changes; the user's idioms are checked by the same code the
// screen reads them with. A refused value leaves the file and the field as they were and
// says why. Every write reads the newest stored files first and stores only what it
// changed (pomuranStorage.change), and the page shows again what another tab changed.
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

  // The settings, the idioms' count and the skipped groups beside it.
  function show(values) {
    for (const key of switches) $(key).checked = values[key] === 1;
    $('BallSpeed').value = String(values.BallSpeed);
    const select = $('FontName');
    if (![...select.options].some((o) => o.value === values.FontName)) {
      select.append(new Option(values.FontName + '（この書体は使えません）', values.FontName));
    }
    select.value = values.FontName;
    $('idiomCount').textContent = '有効な言葉: ' + values.idioms + ' 個' +
      (values.skipped ? '（読み飛ばした組: ' + values.skipped + ' 個）' : '');
  }

  // A change through the module on the newest stored files; answers the module's message
  // ('' when done). A failed store is told on the message line.
  function change(run) {
    return pomuranStorage.change(run, showMessage).catch((error) => {
      console.warn('storage:', error);
      return '設定をブラウザーに保存できませんでした。';
    });
  }

  // Writes one key; on refusal the message shows and the fields show the file again.
  async function write(key, value) {
    const problem = await change(() => Module.ccall('pomuran_setting_write', 'string', ['string', 'string'], [key, String(value)]));
    showMessage(problem);
    show(read());
    return !problem;
  }

  // The stored file's text, and whether some of its bytes did not decode (shown as U+FFFD;
  // such a text is not saved back without the user's fix, see saveTypedIdioms).
  let idiomsUndecodable = false;
  function readIdioms() {
    const at = Module._malloc(4);
    const length = Module._pomuran_idioms_read(at);
    const start = Module.HEAPU32[at >> 2];
    Module._free(at);
    const text = pomuranIdiomText.decode(Module.HEAPU8.slice(start, start + length));
    idiomsUndecodable = text.undecodable;
    return text.text;
  }

  // The text area shows the stored file; a text the user is typing is kept as it is.
  let idiomsEdited = false;
  function showIdioms() {
    if (idiomsEdited) return;
    $('idioms').value = readIdioms();
    if (idiomsUndecodable) showMessage('追加問題.txt に読めない文字があります（� の所）。直してから保存してください。');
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
  async function writeIdioms(bytes) {
    const problem = await change(() =>
      withModuleBytes(bytes, (at) => Module.UTF8ToString(Module._pomuran_idioms_write(at, bytes.length))));
    showMessage(problem);
    if (!problem) {
      idiomsEdited = false;
      showIdioms();
      show(read());
    }
    return !problem;
  }

  // The text area's text is saved as UTF-8 with its mark, so no reader takes it for
  // Shift-JIS. A text that still holds U+FFFD (a byte of the file that did not decode) is
  // not saved: it would replace the user's character for good.
  function saveTypedIdioms() {
    const typed = $('idioms').value;
    if (typed.includes('\uFFFD')) {
      showMessage('読めない文字（�）が残っているので保存しませんでした。その文字を直してから保存してください。');
      return;
    }
    const text = new TextEncoder().encode(typed.replace(/\r?\n/g, '\r\n'));
    const bytes = new Uint8Array(text.length + 3);
    bytes.set([0xEF, 0xBB, 0xBF]);
    bytes.set(text, 3);
    writeIdioms(bytes);
  }

  // A file the user picks: UTF-16 without its mark gets one (the screen, as the Windows
  // reader, knows UTF-16 by its mark); a file in no encoding the page knows is refused.
  async function takeIdiomFile(file) {
    if (file.size > 8 << 20) { showMessage('ファイルが大きすぎます（8 MB まで）。'); return; }
    const bytes = pomuranIdiomText.withMark(new Uint8Array(await file.arrayBuffer()));
    if (!bytes) { showMessage(file.name + ' の文字コードがわかりません。Shift-JIS、UTF-8、UTF-16 で保存してください。'); return; }
    if (pomuranIdiomText.decode(bytes).undecodable) {
      showMessage(file.name + ' に読めないバイトがあります。Shift-JIS、UTF-8、UTF-16 のどれかで保存し直してください。');
      return;
    }
    await writeIdioms(bytes);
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

  async function removePicture(position) {
    const problem = await change(() => Module.ccall('pomuran_picture_remove', 'string', ['number'], [position]));
    showMessage(problem);
    showPictures();
    show(read());
  }

  // A picked picture that needs the picture decoder (HEIC, WebP, AVIF, or colours to
  // convert) has it loaded first, with a word while it loads. Answers '' when the picture can
  // be checked now, or why it cannot: a HEIC, WebP or AVIF picture is not read without it
  // (a JPEG or PNG is, with its colours as decoded until the decoder can be fetched).
  async function decoderFor(file, bytes) {
    const head = bytes.subarray(0, 256 * 1024);
    const need = withModuleBytes(head, (at) => Module._pomuran_picture_needs(at, head.length));
    if (!need || pomuranPictureDecoder.module) return '';
    showMessage(pomuranPictureDecoder.loading);
    const loaded = await pomuranPictureDecoder.load();
    showMessage('');
    return loaded || need !== 2 ? '' : file.name + ' は読めませんでした。' + pomuranPictureDecoder.failed;
  }

  // Each picture is checked by the screen's decoders and kept in the user's folder; a
  // picture that does not decode is refused with its name. The last pick's promise is
  // picturesAdded.
  let picturesAdded = Promise.resolve();
  async function addPictures(files) {
    const problems = [];
    for (const file of files) {
      if (file.size > 64 << 20) { problems.push(file.name + ' は大きすぎます（64 MB まで）。'); continue; }
      const bytes = new Uint8Array(await file.arrayBuffer());
      const unreadable = await decoderFor(file, bytes);
      if (unreadable) { problems.push(unreadable); continue; }
      const problem = await change(() => withModuleBytes(bytes, (at) =>
        Module.ccall('pomuran_picture_add', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length])));
      if (problem) problems.push(problem);
    }
    showMessage(problems.join(' '));
    showPictures();
    show(read());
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
    $('singleSong').disabled = selectedMusic() !== 0 && openChooser !== $('singleSong');
    $('randomSongs').disabled = selectedMusic() !== 1 && openChooser !== $('randomSongs');
  }

  // The file chooser opened for an item that has no song yet: usable until it closes.
  let openChooser = null;
  function openChooserOf(input, music) {
    openChooser = input;
    input.disabled = false;
    input.click();
    showMusic(music, true);
  }

  // After a write: the message (if any) and the stored choice.
  function musicDone(problem) {
    showMessage(problem);
    showMusic(readMusic(), true);
  }

  // The radio group always shows what is stored: choosing an item with no song yet opens
  // its file chooser and shows the stored choice until a song is taken (a cancelled
  // chooser changes nothing). The chooser opens while the click's gesture lasts.
  async function chooseMusic(mode) {
    const music = readMusic();
    if (mode === 0 && !music.singleSet) { openChooserOf($('singleSong'), music); return; }
    if (mode === 1 && !music.songs.length) { openChooserOf($('randomSongs'), music); return; }
    musicDone(await change(() => Module.ccall('pomuran_music_mode', 'string', ['number'], [mode])));
    if (mode !== 2) pomuranSoundFont.wanted(showMessage);
  }

  const maxSongBytes = 16 << 20;

  async function takeSingleSong(file) {
    if (file.size > maxSongBytes) { showMessage(file.name + ' は大きすぎます（16 MB まで）。'); return; }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = await change(() => withModuleBytes(bytes, (at) =>
      Module.ccall('pomuran_music_single', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length])));
    musicDone(problem);
    if (!problem) pomuranSoundFont.wanted(showMessage);
  }

  // The picked songs go to the module in one call, so that either all of them are kept or none.
  async function addRandomSongs(files) {
    const big = files.filter((f) => f.size > maxSongBytes);
    if (big.length) { showMessage(big.map((f) => f.name).join('、') + ' は大きすぎます（16 MB まで）。曲は追加されませんでした。'); return; }
    const parts = await Promise.all(files.map(async (f) => new Uint8Array(await f.arrayBuffer())));
    const names = files.map((f) => f.name.replace(/[\r\n]/g, '')).join('\n');
    const problem = await change(() => {
      const total = parts.reduce((n, p) => n + p.length, 0);
      const at = Module._malloc(total || 1), lengths = Module._malloc(4 * parts.length);
      let offset = 0;
      parts.forEach((p, i) => {
        Module.HEAPU8.set(p, at + offset);
        Module.HEAP32[(lengths >> 2) + i] = p.length;
        offset += p.length;
      });
      try {
        return Module.ccall('pomuran_music_random_add', 'string', ['string', 'number', 'number', 'number'],
          [names, at, lengths, parts.length]);
      } finally {
        Module._free(at);
        Module._free(lengths);
      }
    });
    musicDone(problem);
    if (!problem) pomuranSoundFont.wanted(showMessage);
  }

  async function removeSong(name) {
    const before = readMusic().mode;
    const problem = await change(() => Module.ccall('pomuran_music_random_remove', 'string', ['string'], [name]));
    musicDone(problem);
    if (!problem && before === 1 && readMusic().mode !== 1) {
      showMessage('ランダムBGMの曲がなくなったので、ＢＧＭを流さない設定にしました。');
    }
  }

  function startMusic() {
    showMusic(readMusic(), true);
    for (const radio of document.getElementsByName('BGM')) {
      radio.addEventListener('change', () => { if (radio.checked) chooseMusic(Number(radio.value)); });
    }
    const chooserClosed = () => { openChooser = null; showMusic(readMusic(), true); };
    $('singleSong').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      openChooser = null;
      if (file) await takeSingleSong(file);
      e.target.value = '';
    });
    $('randomSongs').addEventListener('change', async (e) => {
      const files = [...e.target.files];
      openChooser = null;
      if (files.length) await addRandomSongs(files);
      e.target.value = '';
    });
    for (const id of ['singleSong', 'randomSongs']) $(id).addEventListener('cancel', chooserClosed);
  }

  function start() {
    const select = $('FontName');
    for (const name of fonts) select.append(new Option(name, name));
    show(read());
    showIdioms();
    $('idioms').addEventListener('input', () => { idiomsEdited = true; });
    for (const key of switches) $(key).addEventListener('change', (e) => write(key, e.target.checked ? 1 : 0));
    $('BallSpeed').addEventListener('change', (e) => write('BallSpeed', e.target.value));
    select.addEventListener('change', (e) => write('FontName', e.target.value));
    $('saveIdioms').addEventListener('click', saveTypedIdioms);
    $('idiomFile').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (file) await takeIdiomFile(file);
      e.target.value = '';
    });
    $('pictures').addEventListener('change', (e) => {
      picturesAdded = addPictures([...e.target.files]).finally(() => { e.target.value = ''; });
    });
    showPictures();
    startMusic();
    $('fields').disabled = false;
    // What another tab stored shows here too: when it tells so, and when this page comes
    // back into view (a browser without BroadcastChannel, or a message missed).
    pomuranStorage.onOtherTabChange(showStored);
    document.addEventListener('visibilitychange', () => { if (!document.hidden) showStored(); });
    window.addEventListener('focus', showStored);
    pomuranKeepOffline('settings');
    resolveReady();
  }

  // Reads the newest stored folder and shows it.
  async function showStored() {
    try {
      await pomuranStorage.refresh();
    } catch (error) {
      console.warn('storage:', error);
      return;
    }
    show(read());
    showIdioms();
    showPictures();
    showMusic(readMusic(), true);
  }

  window.Module = {
    // Of the shipped data the page shows only the idiom template (when the user has no file).
    preRun: [pomuranStorage.preRun(showMessage), pomuranShippedData.preRun(['追加問題.txt'])],
    locateFile: (name) => pomuranRelease.url(name),
    onRuntimeInitialized: start,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.pomuranSettings = { ready, read: () => read(), music: () => readMusic(),
    get pictureDecoderLoaded() { return Boolean(pomuranPictureDecoder.module); },
    picturesAdded: () => picturesAdded };
  pomuranStartModule();
})();
