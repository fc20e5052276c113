// Pixels of the pictures the web tests look at, with Node's zlib only: PNG (Chromium's
// screenshots: 8-bit greyscale, RGB or RGBA, not interlaced) and 24-bit BMP (the simulator's
// frames) decode to { width, height, rgba }, and encodePng makes a plain RGB PNG.
import zlib from 'node:zlib';

const PNG_SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

export function decodePng(buf) {
  if (!buf.subarray(0, 8).equals(PNG_SIGNATURE)) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      colourType = data[9];
      interlace = data[12];
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (depth !== 8 || !channels || interlace) {
    throw new Error(`unsupported PNG (depth ${depth}, colour type ${colourType}, interlace ${interlace})`);
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = prev ? prev[i] : 0;
      const c = prev && i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; p++) {
    const s = p * channels;
    const grey = channels <= 2;
    rgba[p * 4] = pixels[s];
    rgba[p * 4 + 1] = grey ? pixels[s] : pixels[s + 1];
    rgba[p * 4 + 2] = grey ? pixels[s] : pixels[s + 2];
    rgba[p * 4 + 3] = channels === 4 ? pixels[s + 3] : channels === 2 ? pixels[s + 1] : 255;
  }
  return { width, height, rgba };
}

export function decodeBmp(buf) {
  if (buf.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP');
  const offset = buf.readUInt32LE(10);
  const width = buf.readInt32LE(18);
  const signedHeight = buf.readInt32LE(22);
  const bits = buf.readUInt16LE(28);
  if (bits !== 24 && bits !== 32) throw new Error(`unsupported BMP depth ${bits}`);
  const height = Math.abs(signedHeight);
  const bytes = bits / 8;
  const stride = Math.ceil((width * bytes) / 4) * 4;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const row = signedHeight > 0 ? height - 1 - y : y;
    for (let x = 0; x < width; x++) {
      const s = offset + row * stride + x * bytes, d = (y * width + x) * 4;
      rgba[d] = buf[s + 2];
      rgba[d + 1] = buf[s + 1];
      rgba[d + 2] = buf[s];
      rgba[d + 3] = 255;
    }
  }
  return { width, height, rgba };
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// colourAt(x, y) gives [r, g, b]; `extra` chunks ([type, data]) go before the pixels.
export function encodePng(width, height, colourAt, extra = []) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const [r, g, b] = colourAt(x, y);
      const d = y * (width * 3 + 1) + 1 + x * 3;
      raw[d] = r;
      raw[d + 1] = g;
      raw[d + 2] = b;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;   // bits per channel
  ihdr[9] = 2;   // RGB
  return Buffer.concat([PNG_SIGNATURE, chunk('IHDR', ihdr), ...extra.map(([type, data]) => chunk(type, data)),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// A rectangle's pixel bounds [x0, y0, x1, y1) inside a picture.
function clamp(img, rect) {
  return [Math.max(0, Math.round(rect.left)), Math.max(0, Math.round(rect.top)),
    Math.min(img.width, Math.round(rect.left + rect.width)), Math.min(img.height, Math.round(rect.top + rect.height))];
}

// Statistics of a rectangle { left, top, width, height } of a decoded picture.
export function regionStats(img, rect) {
  const [x0, y0, x1, y1] = clamp(img, rect);
  const sum = [0, 0, 0], sq = [0, 0, 0], counts = new Map();
  let n = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * 4;
      for (let c = 0; c < 3; c++) {
        sum[c] += img.rgba[i + c];
        sq[c] += img.rgba[i + c] ** 2;
      }
      const key = (img.rgba[i] << 16) | (img.rgba[i + 1] << 8) | img.rgba[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
      n++;
    }
  }
  if (!n) return { pixels: 0, mean: [0, 0, 0], spread: 0, mode: [0, 0, 0], modeShare: 0 };
  const mean = sum.map((s) => s / n);
  const spread = Math.max(...sq.map((s, c) => Math.sqrt(Math.max(0, s / n - mean[c] ** 2))));
  let modeKey = 0, modeCount = 0;
  for (const [k, v] of counts) if (v > modeCount) [modeKey, modeCount] = [k, v];
  return { pixels: n, mean, spread, mode: [modeKey >> 16, (modeKey >> 8) & 255, modeKey & 255], modeShare: modeCount / n };
}

// Share (0..1) of a rectangle's pixels within tolerance of a colour on every channel.
export function colourShare(img, rect, colour, tolerance = 8) {
  const [x0, y0, x1, y1] = clamp(img, rect);
  let n = 0, hit = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * 4;
      n++;
      if (Math.abs(img.rgba[i] - colour[0]) <= tolerance && Math.abs(img.rgba[i + 1] - colour[1]) <= tolerance &&
          Math.abs(img.rgba[i + 2] - colour[2]) <= tolerance) hit++;
    }
  }
  return n ? hit / n : 0;
}

// The bounding box of the pixels that differ (by more than threshold on a channel) between
// two pictures of one size inside rect, in picture coordinates; null when none differ.
export function changedBox(a, b, rect, threshold = 24) {
  let minX = Infinity, minY = Infinity, maxX = -1, maxY = -1;
  const [x0, y0, x1, y1] = clamp(a, rect);
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * a.width + x) * 4;
      if (Math.abs(a.rgba[i] - b.rgba[i]) > threshold || Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) > threshold ||
          Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > threshold) {
        minX = Math.min(minX, x); maxX = Math.max(maxX, x);
        minY = Math.min(minY, y); maxY = Math.max(maxY, y);
      }
    }
  }
  return maxX < 0 ? null : { left: minX, top: minY, width: maxX - minX + 1, height: maxY - minY + 1 };
}
