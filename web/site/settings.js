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

  // Stores the bytes as they are (the screen reads all three encodings) when they hold a
  // valid idiom.
  function writeIdioms(bytes) {
    const at = Module._malloc(bytes.length || 1);
    Module.HEAPU8.set(bytes, at);
    const problem = Module.UTF8ToString(Module._pomuran_idioms_write(at, bytes.length));
    Module._free(at);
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
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.textContent = path.split(/[\\/]/).pop();
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = '削除';
      remove.addEventListener('click', () => removePicture(position));
      item.append(name, ' ', remove);
      list.append(item);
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
      const at = Module._malloc(bytes.length || 1);
      Module.HEAPU8.set(bytes, at);
      const problem = Module.ccall('pomuran_picture_add', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length]);
      Module._free(at);
      if (problem) problems.push(problem);
    }
    showMessage(problems.join(' '));
    showPictures();
    show(read());
    pomuranStorage.save(showMessage);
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
    $('fields').disabled = false;
    resolveReady();
  }

  window.Module = {
    preRun: [pomuranStorage.preRun(showMessage)],
    onRuntimeInitialized: start,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.pomuranSettings = { ready, read: () => read() };
})();
