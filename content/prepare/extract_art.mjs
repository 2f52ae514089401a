// node extract_art.mjs PICTURES.tsv NODE_MODULES SVG_DIR CREDITS.json
//
// Writes the SVG of every art-set picture of PICTURES.tsv to SVG_DIR/<List>/<set>-<name>.svg,
// taken from the art sets' packages, and the credit of every picture, in list order, to
// CREDITS.json. Our own generated pictures are credited to the app's authors.
import fs from 'node:fs';
import path from 'node:path';

const [tsv, modules, svgDir, creditsFile] = process.argv.slice(2);
if (!creditsFile) {
  console.error('usage: node extract_art.mjs PICTURES.tsv NODE_MODULES SVG_DIR CREDITS.json');
  process.exit(2);
}

// Short names used in the picture list, the package of each set and its licence text file.
const sets = {
  fluent: { pkg: '@iconify-json/fluent-emoji-flat', licenceFile: 'Licences/MIT.txt' },
  noto: { pkg: '@iconify-json/noto', licenceFile: 'Licences/Apache-2.0.txt' },
  openmoji: { pkg: '@iconify-json/openmoji', licenceFile: 'Licences/CC-BY-SA-4.0.txt' },
  twemoji: { pkg: '@iconify-json/twemoji', licenceFile: 'Licences/CC-BY-4.0.txt' },
};
const own = {
  author: 'The app\u2019s authors',
  authorUrl: '',
  licence: 'CC0 1.0',
  licenceUrl: 'https://creativecommons.org/publicdomain/zero/1.0/',
  licenceFile: 'Licences/CC0-1.0.txt',
};

const loaded = {};
function set(short) {
  if (!sets[short]) throw new Error(`unknown art set "${short}"`);
  if (!loaded[short]) {
    const dir = path.join(modules, sets[short].pkg);
    loaded[short] = {
      icons: JSON.parse(fs.readFileSync(path.join(dir, 'icons.json'), 'utf8')),
      info: JSON.parse(fs.readFileSync(path.join(dir, 'info.json'), 'utf8')),
      version: JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version,
    };
  }
  return loaded[short];
}

function svgOf(data, name) {
  let icon = data.icons[name];
  let n = name;
  for (let hops = 0; !icon && data.aliases && data.aliases[n] && hops < 8; ++hops) {
    n = data.aliases[n].parent;
    icon = data.icons[n];
  }
  if (!icon) throw new Error(`no drawing "${name}"`);
  const left = icon.left ?? data.left ?? 0, top = icon.top ?? data.top ?? 0;
  const w = icon.width ?? data.width ?? 16, h = icon.height ?? data.height ?? 16;
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `viewBox="${left} ${top} ${w} ${h}" width="${w}" height="${h}">${icon.body}</svg>\n`;
}

function writeIfChanged(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file + '.tmp', text);
  fs.renameSync(file + '.tmp', file);
}

const credits = [];
const lines = fs.readFileSync(tsv, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
for (const line of lines) {
  const [list, source, , title] = line.split('\t');
  const colon = source.indexOf(':');
  const kind = source.slice(0, colon), name = source.slice(colon + 1);
  if (['mandala', 'anime', 'popart', 'garment'].includes(kind)) {
    credits.push({ list, name: title, ...own, source: `${kind}:${name}`,
      changes: 'drawn by our own generator for its grid' });
    continue;
  }
  const data = set(kind);
  try {
    writeIfChanged(path.join(svgDir, list, `${kind}-${name}.svg`), svgOf(data.icons, name));
  } catch (e) {
    console.error(`extract_art: ${list}: ${source}: ${e.message}`);
    process.exit(1);
  }
  credits.push({
    list,
    name: title,
    author: `${data.info.author.name} (${data.info.name} ${data.version})`,
    authorUrl: data.info.author.url,
    licence: data.info.license.title,
    licenceUrl: data.info.license.url,
    licenceFile: sets[kind].licenceFile,
    source: `${data.info.name}: ${name}`,
    changes: 'drawn as a grid of numbered cells; colours evened out and merged, single-cell specks cleared, light drawings outlined',
  });
}
writeIfChanged(creditsFile, JSON.stringify(credits, null, 1) + '\n');
