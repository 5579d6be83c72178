// Draws the territory base map (560 x 375, RGB) from Natural Earth land data.
//
// The coastlines are warped onto the provinces' seed layout (warp.mjs),
// provinces are cut inside the land as geodesic Voronoi cells of the seeds
// and the sea is split into sea areas (areas.mjs), and the outlines are drawn
// in the reserved border colour (outlines.mjs) so that a four-neighbour fill
// from each seed covers exactly its province; fill_check.mjs makes sure of it.
//
// Usage: node make_base_map.mjs OUTPUT.png [--debug]
// The result is verified before it is written; any violated property aborts.

import fs from 'node:fs';
import { PNG } from 'pngjs';

import { labelAreas } from './areas.mjs';
import { checkFills } from './fill_check.mjs';
import { landGrid } from './geography.mjs';
import { countryUnder, landMask } from './land.mjs';
import { shapeLand } from './land_shape.mjs';
import { drawOutlines } from './outlines.mjs';
import { paint } from './paint.mjs';
import { readPieces } from './pieces.mjs';
import { H, W } from './raster.mjs';
import { britishWarps, makeWarp } from './warp.mjs';

function main() {
  const args = process.argv.slice(2);
  const out = args.find((a) => !a.startsWith('--'));
  const debug = args.includes('--debug');
  if (!out) {
    console.error('usage: node make_base_map.mjs OUTPUT.png [--debug]');
    process.exit(2);
  }
  const pieces = readPieces();
  const isLand = landGrid();
  const warp = makeWarp(pieces);
  const british = britishWarps(pieces);

  const { land, irish } = landMask(isLand, warp, british);
  if (debug) {
    for (const p of pieces) {
      const [lon, lat] = warp(p.x, p.y);
      console.log(`piece ${p.key} at (${p.x},${p.y}) -> ${lon.toFixed(2)}, ${lat.toFixed(2)} land=${land[p.y * W + p.x]}`);
    }
  }
  const country = countryUnder(isLand, irish, warp, british);
  const { boxOf, frame } = shapeLand(pieces, land, debug);
  const { label, isSeaLabel } = labelAreas(pieces, land, boxOf, frame, country);
  const { border, coast } = drawOutlines(pieces, label, isSeaLabel, frame);

  // Verify, then write.
  const rgb = paint(border, coast, label, isSeaLabel, pieces);
  const { problems, summary, report } = checkFills(pieces, rgb, label, isSeaLabel);
  if (problems.length) {
    console.error(problems.join('\n'));
    if (!debug) throw new Error(`base map fails ${problems.length} check(s)`);
  }
  if (debug) console.log(report);
  const png = new PNG({ width: W, height: H, colorType: 2, inputColorType: 2, inputHasAlpha: false });
  png.data = Buffer.from(rgb);
  fs.writeFileSync(out, PNG.sync.write(png, { colorType: 2, inputColorType: 2, inputHasAlpha: false }));
  console.log(`wrote ${out}: ${summary}`);
}

main();
