// What the page's build gives its code besides its own modules.

// What senki-webassets takes from the program (web/build.mjs).
declare module 'senki:assets' {
    const assets: {
        baseMap: string; // base64 of the base map's PNG
        pieces: [number, number, number][]; // province, x, y of each piece, in painting order
        palette: number[]; // 0xRRGGBB of each owner code
        letters: import('./letters.mjs').Letters;
    };
    export default assets;
}

// The core's WebAssembly module (core/, built beside the page).
declare module 'senki:core' {
    const bytes: Uint8Array;
    export default bytes;
}

// The exports' worker as a script of its own (web/build.mjs).
declare module 'senki:export-worker' {
    const source: string;
    export default source;
}

// The page's template, as text.
declare module '*.html' {
    const text: string;
    export default text;
}

// The File System Access API where the browser has it (Chromium), and the
// page's scripting interface.
interface FilePickerOptions {
    types?: { description?: string; accept: Record<string, string[]> }[];
    excludeAcceptAllOption?: boolean;
    suggestedName?: string;
}

interface Window {
    showOpenFilePicker?(options?: FilePickerOptions): Promise<FileSystemFileHandle[]>;
    showSaveFilePicker?(options?: FilePickerOptions): Promise<FileSystemFileHandle>;
    senki?: object;
}

interface DataTransferItem {
    getAsFileSystemHandle?(): Promise<FileSystemHandle | null>;
}

// Chromium asks the player again before a kept handle is read.
interface FileSystemHandle {
    queryPermission?(descriptor?: { mode?: 'read' | 'readwrite' }): Promise<PermissionState>;
    requestPermission?(descriptor?: { mode?: 'read' | 'readwrite' }): Promise<PermissionState>;
}
