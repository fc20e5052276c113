// The text of an added-idiom file ("追加問題.txt") for the settings page, read as the
// screen reads it: UTF-16 or UTF-8 by their marks, UTF-8 by its form, otherwise Shift-JIS
// (the browser's shift_jis is Windows' code page 932).
'use strict';

window.pomuranIdiomText = (function () {
  // Decodes with `label`; a byte that does not decode becomes U+FFFD and is reported.
  function decodeAs(label, bytes) {
    try {
      return { text: new TextDecoder(label, { fatal: true }).decode(bytes), undecodable: false };
    } catch (e) {
      return { text: new TextDecoder(label).decode(bytes), undecodable: true };
    }
  }

  // Where line breaks of UTF-16 lie without its mark: "\r\0" or "\n\0" at an even offset
  // (little-endian) or "\0\r" / "\0\n" (big-endian). Shift-JIS and UTF-8 text hold no NUL.
  function utf16Order(bytes) {
    if (!bytes.includes(0)) return 'none';
    let little = 0, big = 0;
    for (let i = 0; i + 1 < bytes.length; i += 2) {
      const a = bytes[i], b = bytes[i + 1];
      if ((a === 0x0A || a === 0x0D) && b === 0) little++;
      else if (a === 0 && (b === 0x0A || b === 0x0D)) big++;
    }
    if (bytes.length % 2 === 0 && little && !big) return 'le';
    if (bytes.length % 2 === 0 && big && !little) return 'be';
    return 'unknown';
  }

  return {
    // {text, undecodable}: the file's text, and whether some of its bytes did not decode.
    decode(bytes) {
      if (bytes[0] === 0xFF && bytes[1] === 0xFE) return decodeAs('utf-16le', bytes.subarray(2));
      if (bytes[0] === 0xFE && bytes[1] === 0xFF) return decodeAs('utf-16be', bytes.subarray(2));
      if (bytes[0] === 0xEF && bytes[1] === 0xBB && bytes[2] === 0xBF) return decodeAs('utf-8', bytes.subarray(3));
      const utf8 = decodeAs('utf-8', bytes);
      return utf8.undecodable ? decodeAs('shift_jis', bytes) : utf8;
    },
    // The bytes to store: UTF-16 without its mark gets the mark the screen knows it by
    // (as Windows' own readers, it reads UTF-16 only with one); null for a file that holds
    // NUL bytes but is no UTF-16 the page can tell; else the bytes as they are.
    withMark(bytes) {
      const marked = (bytes[0] === 0xFF && bytes[1] === 0xFE) || (bytes[0] === 0xFE && bytes[1] === 0xFF);
      const order = marked ? 'none' : utf16Order(bytes);
      if (order === 'none') return bytes;
      if (order === 'unknown') return null;
      const out = new Uint8Array(bytes.length + 2);
      out.set(order === 'le' ? [0xFF, 0xFE] : [0xFE, 0xFF]);
      out.set(bytes, 2);
      return out;
    },
  };
})();
