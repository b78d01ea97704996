// Under node the program reads the real file system (NODERAWFS) and should see the real
// environment too (MIDGES_ASSET_DIR, XDG_DATA_HOME, HOME), which emscripten does not pass on.
Module['preRun'] = (Module['preRun'] || []).concat([() => Object.assign(ENV, process.env)]);
