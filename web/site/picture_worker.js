// The picture decoder on a thread of its own: a dedicated Web Worker (made by site.js,
// pomuranPictureAside) that decodes the play's background pictures needing the decoder
// (WebP, HEIC, AVIF) with the decoder's own instance, through the same C interface the page's
// module calls on the page's thread (app/web/pictures_main.cpp). It takes
// {ticket, file, kind, fitWidth, fitHeight, threeBytes} (the file's bytes transferred) and
// answers, in order, {ticket, refusal, width, height, pixels, ms} (the pixels transferred;
// refusal 0: decoded). Where the decoder cannot be fetched or started it answers
// {failed} and the page decodes on its own thread.
'use strict';

// This script's address names the release (?v=, site.js): the decoder's files are asked for
// by the same name.
const release = self.location.search;
const TOO_LARGE = 3;  // platform/pictures/picture_refusal.h
let decoder = null;  // the promise of the decoder's instance

// A decoder that stopped inside a call (out of memory, or a C++ exception, which it does not
// catch) is of no more use: the next picture gets a fresh instance.
function discard() {
  decoder = null;
}

function load() {
  if (!decoder) {
    if (typeof self.PomuranPictures !== 'function') importScripts('pomuran_pictures.js' + release);
    decoder = self.PomuranPictures({ locateFile: (name) => name + release, onAbort: discard });
  }
  return decoder;
}

function decode(pictures, request) {
  const length = request.file.byteLength;
  const at = pictures._malloc(length);
  if (!at) return { refusal: TOO_LARGE };
  pictures.HEAPU8.set(new Uint8Array(request.file), at);
  let refusal;
  try {
    refusal = pictures._pomuran_pictures_decode(request.kind, at, length, request.fitWidth, request.fitHeight,
      request.threeBytes);
  } catch (error) {
    console.warn('picture decoder:', error);
    discard();
    return { refusal: TOO_LARGE };
  }
  pictures._free(at);
  if (refusal !== 0) return { refusal };
  const shape = pictures._pomuran_pictures_held() >> 2;
  const width = pictures.HEAP32[shape], height = pictures.HEAP32[shape + 1], from = pictures.HEAP32[shape + 3];
  const pixels = pictures.HEAPU8.slice(from, from + width * height * (request.threeBytes ? 3 : 4)).buffer;
  pictures._pomuran_pictures_release();
  return { refusal: 0, width, height, pixels };
}

// Requests are decoded one after another, in the order they came.
let queue = Promise.resolve();
self.onmessage = (event) => {
  const request = event.data;
  queue = queue.then(async () => {
    let pictures;
    try {
      pictures = await load();
    } catch (error) {
      decoder = null;
      self.postMessage({ failed: String((error && error.message) || error) });
      return;
    }
    const began = performance.now();
    const answer = decode(pictures, request);
    answer.ticket = request.ticket;
    answer.ms = performance.now() - began;
    self.postMessage(answer, answer.pixels ? [answer.pixels] : []);
  });
};
