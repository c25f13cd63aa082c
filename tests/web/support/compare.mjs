// Two frames compared as the desktop's lit-frame tests compare a frame with the lighting
// equation: pixel by pixel, each channel within a tolerance, away from the faces' edges.

// Of the order of piglit's tolerance, as in the desktop tests.
export const tolerance = 3;
const reach = 2; // a pixel counts if its 5 x 5 neighbourhood lies on one face, or the background

const faces = ['front', 'back', 'top', 'bottom', 'right', 'left'];
export function partName(part) {
  if (part === 0) return 'background';
  const cube = Math.floor((part - 1) / 6);
  return `${cube === 0 ? 'nearer' : 'farther'} cube ${faces[(part - 1) % 6]} face`;
}

// 1 where the pixel and its neighbours up to `reach` away all show the same part.
export function interior(parts, width, height) {
  const across = new Uint8Array(parts.length);
  const inside = new Uint8Array(parts.length);
  for (let y = 0; y < height; y++) {
    for (let x = reach; x < width - reach; x++) {
      const i = y * width + x;
      let same = true;
      for (let d = -reach; d <= reach && same; d++) same = parts[i + d] === parts[i];
      across[i] = same ? 1 : 0;
    }
  }
  for (let y = reach; y < height - reach; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      let same = true;
      for (let d = -reach; d <= reach && same; d++) {
        const j = i + d * width;
        same = across[j] === 1 && parts[j] === parts[i];
      }
      inside[i] = same ? 1 : 0;
    }
  }
  return inside;
}

// Differences over the interior pixels: how many were compared (and how many on the cubes),
// the mean and largest difference of a channel, and per part the pixels beyond the tolerance
// with the worst of them.
export function compare(frame, reference, parts) {
  const { width, height } = reference;
  if (frame.width !== width || frame.height !== height) {
    throw new Error(`the frame is ${frame.width} x ${frame.height}, the reference ${width} x ${height}`);
  }
  const inside = interior(parts, width, height);
  const off = new Map();
  let compared = 0;
  let onCubes = 0;
  let sum = 0;
  let largest = 0;
  for (let i = 0; i < width * height; i++) {
    if (!inside[i]) continue;
    compared += 1;
    if (parts[i] !== 0) onCubes += 1;
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(frame.rgb[3 * i + k] - reference.rgb[3 * i + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    largest = Math.max(largest, worst);
    if (worst > tolerance) {
      const part = off.get(parts[i]) ?? { count: 0, worst: -1, at: 0 };
      part.count += 1;
      if (worst > part.worst) Object.assign(part, { worst, at: i });
      off.set(parts[i], part);
    }
  }
  const colour = (image, i) => `(${image.rgb.subarray(3 * i, 3 * i + 3).join(', ')})`;
  const failures = [...off].map(
    ([part, { count, at }]) =>
      `${partName(part)}: ${count} pixels differ by more than ${tolerance}/255; worst at ` +
      `(${at % width}, ${Math.floor(at / width)}): browser ${colour(frame, at)}, desktop ${colour(reference, at)}`,
  );
  return { compared, onCubes, mean: sum / (3 * compared), largest, failures };
}

const lit = (image, i) => image.rgb[3 * i] + image.rgb[3 * i + 1] + image.rgb[3 * i + 2] > 0;

// How many pixels are cube in one frame and background (black) in the other.
export function outlineDifference(frame, reference) {
  let count = 0;
  for (let i = 0; i < reference.width * reference.height; i++) count += lit(frame, i) !== lit(reference, i);
  return count;
}

// The pixels that are cube in one frame and background in the other, away from the cubes'
// outline: the two rasterizers may round a pixel that an edge crosses each their own way, but
// no other.
export function outlineMisses(frame, reference, outline) {
  const misses = [];
  let onOutline = 0;
  for (let i = 0; i < outline.length; i++) {
    if (lit(frame, i) === lit(reference, i)) continue;
    if (outline[i]) onOutline += 1;
    else misses.push(`(${i % reference.width}, ${Math.floor(i / reference.width)})`);
  }
  return { onOutline, misses };
}

// The frame drawn at `factor` device pixels to the CSS pixel, brought back to CSS pixels: each
// factor x factor block of pixels becomes its mean, rounded.
export function scaleDown(frame, factor) {
  const width = frame.width / factor;
  const height = frame.height / factor;
  if (!Number.isInteger(width) || !Number.isInteger(height)) {
    throw new Error(`a ${frame.width} x ${frame.height} frame has no whole ${factor} x ${factor} blocks`);
  }
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) {
        let sum = 0;
        for (let dy = 0; dy < factor; dy++) {
          for (let dx = 0; dx < factor; dx++) {
            sum += frame.rgb[((y * factor + dy) * frame.width + x * factor + dx) * 3 + k];
          }
        }
        rgb[(y * width + x) * 3 + k] = Math.round(sum / (factor * factor));
      }
    }
  }
  return { width, height, rgb };
}
