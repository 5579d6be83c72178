// Long exports give the page its turn now and then, so that the progress
// shows and a cancel is heard; a cancel ends the export at the next turn.

const kSlice = 30; // milliseconds of work between two turns

export function pacer(signal) {
    let last = performance.now();
    return async () => {
        signal?.throwIfAborted();
        if (performance.now() - last < kSlice)
            return;
        await new Promise((resolve) => setTimeout(resolve, 0));
        last = performance.now();
        signal?.throwIfAborted();
    };
}
