// Under node the program reads the real file system (NODERAWFS) and should see the real
// environment too (MIDGES_ASSET_DIR, XDG_DATA_HOME, HOME), which emscripten does not pass on.
// Its executable is node's own, so the data files are looked for beside the script instead, as
// an installed midges finds them beside itself.
Module['preRun'] = (Module['preRun'] || []).concat([() => {
    Object.assign(ENV, process.env);
    if (!ENV['MIDGES_ASSET_DIR']) {
        ENV['MIDGES_ASSET_DIR'] = require('path').join(__dirname, '..', 'share', 'midges', 'assets');
    }
}]);
