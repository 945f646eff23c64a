// Books for the player tests: page pictures drawn in the browser, pagedata.xml
// and pagedata.js written as the program writes them, the player copied beside.
import fs from 'node:fs';
import path from 'node:path';

// The settings the program writes, in its order; tests override single values.
export const DEFAULT_SETTINGS = {
  PageWidth: '500', PageHeight: '367', AutoSize: 'true', StartPage: '1', Hardcover: 'true',
  LargeCover: 'true', HcoverAngle: '-30', ClickArea: '64', AutoFlipArea: '56', GotoPageSpeed: '2',
  MousePursuitSpeed: '5', OnReleaseSpeed: '3', FlippingEnabled: 'true', TransparencyEnabled: 'true',
  BackgroundColour: '0XFFFFFF', ZoomAreaWidth: '500', ZoomAreaHeight: '500', ThumbnailsEnabled: 'true',
  ThumbnailsOnEachSide: 'false', ThumbnailsOnFacingPages: 'true', ThumbnailMargin: '0',
  ThumbnailPadding: '20', ThumbnailBorderWidth: '0', ThumbnailBorderColor: '0x000000',
  ThumbnailBorderHoverColor: '0x000000', MouseHandler: 'true', FlipBeforeLoaded: 'false',
  MinPagesBeforeFlip: '3',
};

const escapeXml = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

export function pagedataXml(pageFiles, settings = {}) {
  const all = { ...DEFAULT_SETTINGS, ...settings };
  const attributes = Object.entries(all)
    .filter(([, v]) => v !== undefined)
    .map(([k, v]) => `${k}="${escapeXml(v)}"`).join(' ');
  const pages = pageFiles.map((f) => `<PageData PageFile="${escapeXml(f)}" TearOff="false"/>`).join('');
  return `<?xml version="1.0"?>\n<PageflipDataSet><Settings ${attributes}/><PageOrder>${pages}</PageOrder></PageflipDataSet>\n`;
}

// pagedata.xml and, unless told otherwise, pagedata.js beside it.
export function writePagedata(folder, xml, { script = true } = {}) {
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, 'pagedata.xml'), xml);
  if (script) fs.writeFileSync(path.join(folder, 'pagedata.js'), `window.folimoraPageData = ${JSON.stringify(xml)};\n`);
}

// JPEG page pictures drawn on a canvas: a colour per page and its number, big.
export async function drawPagePictures(browserPage, count, width = 500, height = 367) {
  const urls = await browserPage.evaluate(({ count, width, height }) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const g = canvas.getContext('2d');
    const out = [];
    for (let i = 0; i < count; i++) {
      const hue = (i * 47) % 360;
      g.fillStyle = `hsl(${hue}, 55%, 78%)`;
      g.fillRect(0, 0, width, height);
      g.fillStyle = `hsl(${hue}, 45%, 55%)`;
      g.fillRect(width * 0.08, height * 0.1, width * 0.84, height * 0.6);
      g.strokeStyle = '#ffffff';
      g.lineWidth = 6;
      g.strokeRect(width * 0.08, height * 0.1, width * 0.84, height * 0.6);
      g.fillStyle = '#333333';
      g.font = `bold ${Math.round(height * 0.16)}px sans-serif`;
      g.textAlign = 'center';
      g.fillText(i === 0 ? 'COVER' : i === count - 1 ? 'BACK' : 'PAGE ' + i, width / 2, height * 0.88);
      out.push(canvas.toDataURL('image/jpeg', 0.85));
    }
    return out;
  }, { count, width, height });
  return urls.map((u) => Buffer.from(u.slice(u.indexOf(',') + 1), 'base64'));
}

// The player as the build lays it out: FACE.html (or index.html) + player/.
export function copyPlayer(playerFolder, target, faces = ['Book.html', 'Flip.html', 'Screen.html']) {
  fs.mkdirSync(target, { recursive: true });
  for (const face of faces) {
    const [from, to] = Array.isArray(face) ? face : [face, face];
    fs.copyFileSync(path.join(playerFolder, from), path.join(target, to));
  }
  fs.cpSync(path.join(playerFolder, 'player'), path.join(target, 'player'), { recursive: true });
}

// An exported book: pictures "Photo/tpN.tmp" (the export's names have no .jpg).
export function writeExportedBook(target, pictures, { folder = 'Photo', settings = {}, script = true } = {}) {
  const files = pictures.map((_, i) => `${folder}/tp${(0x1A0 + i).toString(16).toUpperCase()}.tmp`);
  fs.mkdirSync(path.join(target, folder), { recursive: true });
  pictures.forEach((bytes, i) => { if (bytes) fs.writeFileSync(path.join(target, files[i]), bytes); });
  writePagedata(path.join(target, folder), pagedataXml(files, settings), { script });
  return files;
}

// A short WAV tone; browsers sniff the content, so it plays under an .mp3 name too.
export function wavTone(seconds = 0.3, frequency = 440) {
  const rate = 8000;
  const samples = Math.round(rate * seconds);
  const buffer = Buffer.alloc(44 + samples * 2);
  buffer.write('RIFF', 0); buffer.writeUInt32LE(36 + samples * 2, 4); buffer.write('WAVE', 8);
  buffer.write('fmt ', 12); buffer.writeUInt32LE(16, 16); buffer.writeUInt16LE(1, 20);
  buffer.writeUInt16LE(1, 22); buffer.writeUInt32LE(rate, 24); buffer.writeUInt32LE(rate * 2, 28);
  buffer.writeUInt16LE(2, 32); buffer.writeUInt16LE(16, 34);
  buffer.write('data', 36); buffer.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i++) {
    buffer.writeInt16LE(Math.round(3000 * Math.sin(2 * Math.PI * frequency * i / rate)), 44 + i * 2);
  }
  return buffer;
}

// The playlist as the e-album export writes it.
export function playlistXml(count) {
  const lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<player showDisplay="yes" showPlaylist = "no" autoStart="yes">'];
  for (let n = 1; n <= count; n++) lines.push(`<song path="mp3/${n}.mp3" title="${n}"/>`);
  lines.push('</player>');
  return lines.join('\r\n') + '\r\n';
}
