// An export in the worker hears the page's messages, a cancel among them,
// only between two of its tasks: after each frame it lets them in. A message
// port gives the next task at once, where a timer nested this deep would
// wait 4 ms.

/** @type {(() => void)[]} */
let waiting = [];
/** @type {MessageChannel | null} */
let channel = null;

function letMessagesIn() {
    return new Promise((resolve) => {
        if (!channel) {
            channel = new MessageChannel();
            channel.port1.onmessage = () => {
                const resolved = waiting;
                waiting = [];
                resolved.forEach((resolve) => resolve());
            };
        }
        waiting.push(() => resolve(undefined));
        if (waiting.length === 1)
            channel.port2.postMessage(null);
    });
}

/**
 * Ends the frame: throws the cancel's AbortError once `signal` is aborted.
 * @param {AbortSignal | null} signal
 */
export async function nextFrame(signal) {
    signal?.throwIfAborted();
    await letMessagesIn();
    signal?.throwIfAborted();
}
