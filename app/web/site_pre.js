// Before the program starts: the player's progress comes in from IndexedDB to /data, where the
// data store (backends/web/web_data_store.h) keeps it. A browser that refuses IndexedDB (some
// private modes) still plays; nothing lasts past the page.
Module['preRun'] = (Module['preRun'] || []).concat([() => {
    addRunDependency('midges-data');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, (error) => {
        if (error) console.warn('Midges: IndexedDB cannot be read; progress lasts only as long as the page', error);
        removeRunDependency('midges-data');
    });
}]);
