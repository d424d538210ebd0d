#pragma once
// The column needs of the views a page shows again and again, measured once and kept until the
// owner says that their texts may have changed: measuring every text a view may show takes tens
// of milliseconds, laying the columns out from kept needs next to nothing.
#include <functional>
#include <map>
#include <vector>

#include "pages/controls/ListColumnFit.h"

class MeasuredColumns {
public:
    using Lists = std::vector<ListColumnFit::Needs>; // one entry per list of the view

    // The needs of `view`, from `measure` the first time they are asked for after a Forget.
    const Lists& Of(int view, const std::function<Lists()>& measure)
    {
        const auto kept = views_.find(view);
        if (kept != views_.end())
            return kept->second;
        return views_.emplace(view, measure()).first->second;
    }
    // The texts may have changed: every view is measured again.
    void Forget() { views_.clear(); }

private:
    std::map<int, Lists> views_;
};
