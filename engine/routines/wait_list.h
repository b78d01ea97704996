#pragma once
// One kind of wait inside Routines: a flat list of parked routines that a phase walks in one pass.
// Routines that start waiting land in a separate list until the next Arm, so a pass never sees a
// wait taken during it; the pass compacts the entries it keeps (still waiting, or waiting again
// on the same kind) to the front of the armed list in place. Once the lists have grown to the
// largest count they hold, nothing is allocated.

#include <vector>

namespace engine {

template <class Entry>
class WaitList {
public:
    void Park(const Entry& entry) { _parked.push_back(entry); }

    // Makes everything parked so far visible to the next pass, behind the entries already armed.
    void Arm() {
        _armed.insert(_armed.end(), _parked.begin(), _parked.end());
        _parked.clear();
    }

    // Only a pass touches these, so they stay put while it resumes routines.
    std::vector<Entry>& Armed() { return _armed; }

private:
    std::vector<Entry> _parked;
    std::vector<Entry> _armed;
};

}  // namespace engine
