// Where each piece of the map stands in the world: the place it stands for,
// or the box it is drawn in, and a few coast anchors of the warp. Pieces go
// by key (pieces.mjs): their province, "b" added for a second piece.

// What each piece stands for: [longitude, latitude] of a point well inside it.
// Pieces without a place are drawn as boxes or islands of their own.
/** @type {Record<string, [number, number]>} */
export const PLACES = {
  28: [11.0, 63.2], // Norway, Trondelag
  29: [10.4, 60.8], // Norway, east
  30: [8.8, 58.9], // Norway, south
  31: [7.2, 61.9], // Norway, Møre and Sogn
  62: [6.3, 60.0], // Norway, Hordaland
  65: [14.6, 57.6], // Sweden, south
  32: [15.6, 53.9], // Pomerania
  86: [16.2, 62.6], // Sweden, north
  87: [23.0, 63.5], // Finland, west
  82: [28.0, 63.5], // Finland, east
  95: [40.5, 63.5], // Arkhangelsk
  39: [32.5, 61.0], // Leningrad and Karelia
  83: [25.6, 58.8], // Estonia
  85: [25.6, 56.9], // Latvia
  84: [23.9, 55.3], // Lithuania
  40: [30.6, 58.3], // Novgorod
  47: [27.6, 55.2], // Byelorussia, Polotsk
  46: [29.5, 55.6], // Byelorussia, Vitebsk
  41: [32.2, 55.0], // Smolensk
  44: [32.5, 52.8], // Bryansk and Gomel
  42: [37.0, 54.6], // Moscow
  43: [28.6, 51.0], // Ukraine, north-west
  45: [32.0, 48.3], // Ukraine, south
  70: [28.2, 47.2], // Bessarabia
  69: [24.2, 46.5], // Transylvania
  73: [25.0, 44.5], // Wallachia
  75: [25.2, 42.6], // Bulgaria
  72: [20.6, 44.0], // Serbia
  71: [15.8, 45.3], // Croatia
  74: [21.8, 39.6], // Greece
  76: [23.8, 38.3], // Attica
  '76b': [24.9, 35.2], // Crete
  93: [29.8, 39.8], // Anatolia, west
  94: [35.5, 39.2], // Anatolia, east
  81: [36.0, 32.5], // Levant
  105: [29.0, 29.5], // Egypt
  80: [15.5, 30.0], // Libya
  79: [9.5, 34.5], // Tunisia
  78: [3.0, 35.0], // Algeria
  77: [-6.0, 33.0], // Morocco
  92: [-4.5, 40.6], // Spain, north and centre
  104: [-3.0, 37.8], // Spain, south
  61: [14.2, 37.5], // Sicily
  '61b': [9.0, 40.0], // Sardinia
  60: [15.8, 40.8], // Italy, south
  59: [12.6, 42.8], // Italy, centre
  58: [11.8, 45.6], // Italy, north-east
  57: [8.6, 45.2], // Italy, north-west
  88: [8.0, 46.8], // Switzerland
  38: [15.0, 47.6], // Austria
  68: [19.2, 47.0], // Hungary
  67: [19.6, 48.7], // Slovakia
  66: [17.0, 49.5], // Moravia
  37: [14.2, 49.9], // Bohemia
  49: [23.5, 51.8], // Poland, east
  48: [22.0, 52.6], // Poland, Warsaw
  35: [25.0, 54.0], // Poland, Wilno
  34: [20.9, 54.0], // East Prussia
  33: [17.8, 53.0], // Danzig corridor and Posen
  63: [9.2, 56.0], // Denmark
  36: [11.2, 53.1], // Germany, north
  64: [7.4, 51.3], // Germany, Rhineland
  53: [8.6, 49.0], // Germany, south-west
  50: [5.0, 52.3], // Netherlands
  51: [6.5, 52.4], // Netherlands, east
  52: [5.5, 50.5], // Belgium
  54: [2.4, 48.9], // France, north
  55: [5.8, 48.4], // France, east
  56: [4.8, 45.8], // France, south-east
  91: [2.4, 45.6], // France, centre
  89: [-1.5, 47.8], // France, west
  90: [-0.4, 44.3], // France, south-west
  99: [-4.2, 56.9], // Scotland
  '99b': [-1.6, 52.5], // England
  100: [-7.8, 53.3], // Ireland
};

// Pieces drawn in a framed box: [x0, y0, x1, y1] of the frame (inclusive); a
// side lying on the picture edge gets no frame line, the edge closes it.
/** @type {Record<string, { rect: [number, number, number, number], fill: 'sea' | 'land' }>} */
export const BOXES = {
  98: { rect: [49, 249, 65, 265], fill: 'sea' },
  101: { rect: [0, 0, 22, 16], fill: 'land' },
  102: { rect: [46, 0, 70, 16], fill: 'land' },
  96: { rect: [0, 139, 20, 158], fill: 'land' },
  97: { rect: [0, 166, 20, 185], fill: 'land' },
};

// Extra pairs (pixel, place) that hold coasts far from any seed in shape.
/** @type {[[number, number], [number, number]][]} */
export const ANCHORS = [
  [[160, 187], [-4.6, 48.4]], // Brittany, western tip
  [[99, 216], [-9.3, 42.9]], // Cape Finisterre
  [[104, 272], [-9.0, 37.0]], // Cape St Vincent
  [[150, 283], [-5.6, 36.0]], // Strait of Gibraltar
  [[118, 318], [-9.6, 30.6]], // Atlantic coast of Morocco
];
