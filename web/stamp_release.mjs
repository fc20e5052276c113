// Names the built site's release from its content and writes the name where the site
// needs it (web/site/service_worker.js, site.js, the pages' links), so that a browser
// takes a new release whole (see service_worker.js):
//
//   node web/stamp_release.mjs SITE_DIR
//
// The release is the SHA-256 of every file's name and bytes before stamping (the worker's
// own script left out), its first 16 hex digits. Then site.js gets the release and the
// list of shipped data files, each page's scripts and style sheet are linked with ?v= of
// the release, and the worker gets the release and the SHA-256 of every file as stamped.
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const site = path.resolve(process.argv[2] || '');
if (!process.argv[2] || !fs.existsSync(path.join(site, 'service_worker.js'))) {
  console.error('usage: node web/stamp_release.mjs SITE_DIR (a built site with service_worker.js)');
  process.exit(2);
}
const WORKER = 'service_worker.js';

function filesUnder(dir, prefix = '') {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) out.push(...filesUnder(path.join(dir, entry.name), name + '/'));
    else if (entry.isFile()) out.push(name);
  }
  return out;
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const read = (name) => fs.readFileSync(path.join(site, name));

function replaceOnce(name, text, placeholder, value) {
  if (!text.includes(placeholder)) {
    console.error(`stamp_release: ${name} has no ${placeholder} (stamped twice without a fresh copy?)`);
    process.exit(1);
  }
  return text.split(placeholder).join(value);
}

const names = filesUnder(site).filter((n) => n !== WORKER);
const whole = crypto.createHash('sha256');
for (const name of names) whole.update(name + '\0' + sha256(read(name)) + '\n');
const release = whole.digest('hex').slice(0, 16);

const dataFiles = names.filter((n) => n.startsWith('PomuranScrData/'))
  .map((n) => ({ name: n.slice('PomuranScrData/'.length), size: fs.statSync(path.join(site, n)).size }));
let siteScript = read('site.js').toString('utf8');
siteScript = replaceOnce('site.js', siteScript, '@POMURAN_RELEASE@', release);
siteScript = replaceOnce('site.js', siteScript, '/*@POMURAN_DATA_FILES@*/[]', JSON.stringify(dataFiles));
fs.writeFileSync(path.join(site, 'site.js'), siteScript);

for (const page of names.filter((n) => n.endsWith('.html'))) {
  const text = read(page).toString('utf8')
    .replace(/(<script src="|<link rel="stylesheet" href=")([^"?]+)"/g, (all, lead, file) => `${lead}${file}?v=${release}"`);
  fs.writeFileSync(path.join(site, page), text);
}

const hashes = {};
for (const name of names) hashes[name] = sha256(read(name));
let worker = read(WORKER).toString('utf8');
worker = replaceOnce(WORKER, worker, '@POMURAN_RELEASE@', release);
worker = replaceOnce(WORKER, worker, '/*@POMURAN_FILES@*/{}', JSON.stringify(hashes, null, 0));
fs.writeFileSync(path.join(site, WORKER), worker);
console.log(`release ${release}: ${names.length} files`);
