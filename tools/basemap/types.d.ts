// The parts of the npm packages without types of their own that the tool uses.

declare module 'pngjs' {
    export class PNG {
        constructor(options: { width: number; height: number; colorType: number; inputColorType: number; inputHasAlpha: boolean });
        data: Buffer;
        static sync: { write(png: PNG, options: { colorType: number; inputColorType: number; inputHasAlpha: boolean }): Buffer };
    }
}

declare module 'topojson-client' {
    export interface Feature {
        geometry: { type: 'Polygon'; coordinates: [number, number][][] } |
            { type: 'MultiPolygon'; coordinates: [number, number][][][] } | null;
        properties: { name: string };
    }
    export function feature(topology: unknown, object: unknown): { features: Feature[] };
}
