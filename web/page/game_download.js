// A first visit runs the game from the files the page's head downloaded
// (window.TovenraDownloads) rather than waiting for the service worker's install: waiting
// held the first frame back by the whole download and the cache writes. Once the game has
// drawn (or has failed), the same bytes go to the installing worker, which keeps them when
// they match its digests, so nothing is downloaded twice, even from a host that lets the
// browser cache nothing. tovenra.js runs from its text, which the page's
// Content-Security-Policy allows by its hash (web/bundle/finish_bundle.cmake).
'use strict';
(() => {
  const page = window.TovenraPage;
  const downloads = window.TovenraDownloads;
  const Module = window.Module;
  // file -> a copy of its response, for the worker.
  const copies = new Map();
  const never = new Promise(() => {});

  // The response's body read by `read`; a file that did not arrive whole is named on the start
  // overlay, and the game cannot start (the promise never settles).
  const arrive = async (file, read) => {
    try {
      const response = await downloads.get(file);
      if (!response?.ok) throw new Error(file + (response ? ': status ' + response.status : ': no connection'));
      copies.set(file, response.clone());
      return await read(response);
    } catch (e) {
      console.warn(`${file} did not download: ${e.message}`);
      page.fileMissing(file);
      return never;
    }
  };

  // Compiled as it arrived, from the page's head. A host that sends the code with another
  // type stops the streaming compiler only: the bytes compile whole.
  const compileCode = () => arrive('tovenra.wasm', async (response) => {
    const streamed = await window.TovenraCompiled;
    if (streamed) return streamed;
    console.warn('wasm streaming compile failed; compiling the whole file');
    return WebAssembly.compile(await response.arrayBuffer());
  });

  // Where the page's policy does not know the loader's text (a deploy seen half updated), it
  // is refused; it then runs from its address, as a page without a worker runs it.
  const runLoader = (text) => {
    const script = document.createElement('script');
    const refused = (e) => {
      if (e.target !== script) return;
      document.removeEventListener('securitypolicyviolation', refused);
      const fromAddress = document.createElement('script');
      fromAddress.src = 'tovenra.js';
      document.body.appendChild(fromAddress);
    };
    document.addEventListener('securitypolicyviolation', refused);
    script.textContent = text;
    document.body.appendChild(script);
  };

  const handOver = async () => {
    const files = [];
    for (const [file, copy] of copies) {
      const blob = await copy.blob().catch(() => null);
      if (blob) files.push([file, blob, copy.headers.get('Content-Type') ?? '']);
    }
    copies.clear();
    const registration = await navigator.serviceWorker.register('sw.js').catch(() => null);
    // An install that has ended already (kept, failed, or downloaded the files itself)
    // needs nothing.
    registration?.installing?.postMessage({ type: 'tovenra-game-files', files });
  };

  // Starts the game from the head's downloads; the game's own requests for them are answered
  // from here.
  page.startFromDownloads = () => {
    const code = compileCode();
    Module.instantiateWasm = (imports, receiveInstance) => {
      code.then(async (module) => receiveInstance(await WebAssembly.instantiate(module, imports), module)).catch((e) => {
        window.dispatchEvent(new CustomEvent('tovenra-failed', { detail: page.text.failed(String(e)) }));
      });
      return {};  // the exports come through receiveInstance
    };
    const loader = arrive('tovenra.js', (response) => response.text());
    const data = arrive('tovenra.data', (response) => response.arrayBuffer());
    Promise.all([loader, data, page.devFilesLoaded]).then(([text, bytes]) => {
      // The loader asks for its package as it runs; the development package it downloads.
      Module.getPreloadedPackage = (name) => (name === 'tovenra.data' ? bytes : null);
      runLoader(text);
    });
    let handed = false;
    const once = () => {
      if (handed) return;
      handed = true;
      handOver();
    };
    window.addEventListener('tovenra-first-frame', once, { once: true });
    window.addEventListener('tovenra-failed', once, { once: true });
  };
})();
