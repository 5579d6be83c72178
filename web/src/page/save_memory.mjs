// What the page remembers of each save between visits, in the browser's own
// storage and under the save's key (save_key.mjs): the record shown, the
// zoom and where the map was, the speed and the export's settings. Nothing
// of the save itself is kept, nor sent anywhere. Where the browser lets a
// page keep a file's handle (the File System Access API), the save last
// opened is kept too, in IndexedDB, so that a reload can open it again once
// the browser has asked the player.

/**
 * @typedef {object} Remembered
 * @property {number} [record]
 * @property {number | 'fit'} [zoom]
 * @property {{ x: number, y: number }} [view] the map's point at the frame's centre, as shares of its size
 * @property {number} [speed]
 * @property {Record<string, string | boolean>} [exports] the export panel's fields by name
 * @property {number} [seen] when the save was last shown, in milliseconds since 1970
 */

const kPrefix = 'senki.save.';
const kMaxSaves = 50; // the saves remembered; the longest unseen is forgotten first
const kDatabase = 'senki';
const kHandles = 'handles';
const kLastSave = 'last-save';

/** The browser's storage, or null where the page may keep nothing. */
function storage() {
    try {
        return window.localStorage ?? null;
    } catch {
        return null; // storage turned off for this page
    }
}

/**
 * What is remembered of the save `key`; an empty record for none.
 * @param {string} key
 * @returns {Remembered}
 */
export function recall(key) {
    try {
        const text = storage()?.getItem(kPrefix + key);
        const value = text ? JSON.parse(text) : null;
        return value && typeof value === 'object' ? value : {};
    } catch {
        return {};
    }
}

/**
 * Adds `what` to what is remembered of the save `key`.
 * @param {string} key
 * @param {Remembered} what
 */
export function remember(key, what) {
    const store = storage();
    if (!store)
        return;
    try {
        store.setItem(kPrefix + key, JSON.stringify({ ...recall(key), ...what, seen: Date.now() }));
        forgetTheOldest(store);
    } catch {
        // A full storage keeps what it had.
    }
}

/** @param {Storage} store */
function forgetTheOldest(store) {
    const keys = [];
    for (let i = 0; i < store.length; ++i) {
        const key = store.key(i);
        if (key?.startsWith(kPrefix))
            keys.push(key);
    }
    if (keys.length <= kMaxSaves)
        return;
    const seen = (/** @type {string} */ key) => {
        try {
            return Number(JSON.parse(store.getItem(key) ?? '{}').seen) || 0;
        } catch {
            return 0;
        }
    };
    keys.sort((a, b) => seen(a) - seen(b)).slice(0, keys.length - kMaxSaves).forEach((key) => store.removeItem(key));
}

/** @returns {Promise<IDBDatabase | null>} */
function database() {
    return new Promise((resolve) => {
        if (typeof indexedDB === 'undefined') {
            resolve(null);
            return;
        }
        let request;
        try {
            request = indexedDB.open(kDatabase, 1);
        } catch {
            resolve(null);
            return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore(kHandles);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
    });
}

/**
 * Keeps the handle of the save opened, or forgets the one kept (null): a
 * save opened without a handle is not the one to open again.
 * @param {FileSystemFileHandle | null} handle
 */
export async function keepLastSave(handle) {
    const db = await database();
    if (!db)
        return;
    await new Promise((resolve) => {
        try {
            const transaction = db.transaction(kHandles, 'readwrite');
            const handles = transaction.objectStore(kHandles);
            if (handle)
                handles.put(handle, kLastSave);
            else
                handles.delete(kLastSave);
            transaction.oncomplete = transaction.onerror = transaction.onabort = () => resolve(undefined);
        } catch {
            resolve(undefined); // a handle the browser will not keep
        }
    });
    db.close();
}

/** @returns {Promise<FileSystemFileHandle | null>} the handle of the save opened last, kept by keepLastSave */
export async function lastSave() {
    const db = await database();
    if (!db)
        return null;
    const handle = await new Promise((resolve) => {
        try {
            const request = db.transaction(kHandles).objectStore(kHandles).get(kLastSave);
            request.onsuccess = () => resolve(request.result ?? null);
            request.onerror = () => resolve(null);
        } catch {
            resolve(null);
        }
    });
    db.close();
    return typeof FileSystemFileHandle === 'function' && handle instanceof FileSystemFileHandle ? handle : null;
}
