#include "xhtml_browser/xhtml_table_columns.h"

#include <algorithm>
#include <numeric>

namespace {

// Raises the columns [first, first + span) so that together, with the spacing between them,
// they are at least wanted wide.
void spread(std::vector<int>& widths, int first, int span, int spacing, int wanted) {
    const auto begin = widths.begin() + first;
    const long long have = std::accumulate(begin, begin + span, 0LL) + (span - 1LL) * spacing;
    if (wanted <= have) {
        return;
    }
    const long long extra = wanted - have;
    for (int i = 0; i < span; ++i) {
        begin[i] += int(extra / span + (i < extra % span ? 1 : 0));
    }
}

}  // namespace

XWidths XColumnNeeds::total(int spacing) const {
    if (minimum.empty()) {
        return {};
    }
    const long long around = (static_cast<long long>(minimum.size()) + 1) * spacing;
    const long long least = std::accumulate(minimum.begin(), minimum.end(), 0LL) + around;
    const long long most = std::accumulate(preferred.begin(), preferred.end(), 0LL) + around;
    return {int(std::min<long long>(least, 1 << 30)), int(std::min<long long>(most, 1 << 30))};
}

XColumnNeeds xColumnNeeds(const std::vector<XColumnCell>& cells, int columnCount, int spacing,
                          int cap) {
    XColumnNeeds needs;
    needs.minimum.assign(std::size_t(columnCount), 0);
    needs.preferred.assign(std::size_t(columnCount), 0);
    std::vector<const XColumnCell*> spanning;
    for (const XColumnCell& cell : cells) {
        const auto at = std::size_t(cell.column);
        if (cell.span > 1) {
            spanning.push_back(&cell);
            continue;
        }
        needs.minimum[at] = std::max(needs.minimum[at], std::min(cell.widths.minimum, cap));
        needs.preferred[at] = std::max(needs.preferred[at], std::min(cell.widths.preferred, cap));
    }
    // Narrow spans first, so that wide ones see what the narrow ones already asked for.
    std::stable_sort(spanning.begin(), spanning.end(),
                     [](const XColumnCell* a, const XColumnCell* b) { return a->span < b->span; });
    for (const XColumnCell* cell : spanning) {
        spread(needs.minimum, cell->column, cell->span, spacing,
               std::min(cell->widths.minimum, cap));
        spread(needs.preferred, cell->column, cell->span, spacing,
               std::min(cell->widths.preferred, cap));
    }
    for (std::size_t i = 0; i < needs.minimum.size(); ++i) {
        needs.preferred[i] = std::max(needs.preferred[i], needs.minimum[i]);
    }
    return needs;
}

std::vector<int> xContentColumnWidths(const XColumnNeeds& needs, int spacing, int target) {
    std::vector<int> widths = needs.minimum;
    long long remaining = target - needs.total(spacing).minimum;
    // The repeated even sharing, worked out in one pass over the columns by how far each is
    // from its preferred width: every round either finishes some columns or is the last.
    std::vector<std::size_t> growing;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (needs.preferred[i] > widths[i]) {
            growing.push_back(i);
        }
    }
    const auto gap = [&](std::size_t i) { return needs.preferred[i] - needs.minimum[i]; };
    std::sort(growing.begin(), growing.end(),
              [&](std::size_t a, std::size_t b) { return gap(a) < gap(b); });
    long long level = 0;  // how much every column still growing has grown
    std::size_t finished = 0;
    while (finished < growing.size() && remaining > 0) {
        const long long count = (long long)(growing.size() - finished);
        const long long share = remaining / count;
        if (share == 0) {
            break;
        }
        long long used = 0;
        while (finished < growing.size() && gap(growing[finished]) <= level + share) {
            used += gap(growing[finished]) - level;
            ++finished;
        }
        used += (long long)(growing.size() - finished) * share;
        remaining -= used;
        level += share;
    }
    for (std::size_t k = 0; k < growing.size(); ++k) {
        const std::size_t i = growing[k];
        widths[i] = k < finished ? needs.preferred[i] : needs.minimum[i] + int(level);
    }
    return widths;
}

std::vector<int> xEqualColumnWidths(int columnCount, int spacing, int target, int floor) {
    if (columnCount <= 0) {
        return {};
    }
    const long long share = (target - (columnCount + 1LL) * spacing) / columnCount;
    return std::vector<int>(std::size_t(columnCount),
                            int(std::max<long long>(share, std::max(floor, 1))));
}
