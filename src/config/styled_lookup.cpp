#include "config/styled_lookup.h"

#include "config/config_store.h"

#include <cstdint>

namespace {

constexpr int kMaxStyledBits = 32;

bool isDelimiter(char c) {
    return c == ':' || c == '/' || c == '.';
}

struct Qualifier {
    QByteArray text;
    int bit = 0;
};

struct Group {
    QByteArray name;
    std::vector<Qualifier> qualifiers;
    QByteArray suffix;
    int bit = 0;
};

// Bits are numbered from the left: each qualifier takes the next one, each group the next one
// after its own qualifiers. Returns the number of bits used.
int parseGroups(const QByteArray& key, std::vector<Group>* groups) {
    int bits = 0;
    bool open = false;
    qsizetype i = 0;
    while (i < key.size()) {
        qsizetype end = i + 1;
        while (end < key.size() && !isDelimiter(key[end])) {
            ++end;
        }
        const char delimiter = key[i];
        const QByteArray text = key.mid(i + 1, end - i - 1);
        if (delimiter == ':') {
            if (open) {
                groups->back().bit = bits++;
            }
            groups->push_back(Group{text, {}, {}, 0});
            open = true;
        } else {
            // A qualifier or suffix ahead of any group belongs to an unnamed one.
            if (!open) {
                groups->push_back(Group{});
                open = true;
            }
            if (delimiter == '/') {
                groups->back().qualifiers.push_back(Qualifier{text, bits++});
            } else {
                groups->back().suffix += '.' + text;
            }
        }
        i = end;
    }
    if (open) {
        groups->back().bit = bits++;
    }
    return bits;
}

// Builds the candidate for mask and clears from it the bits of qualifiers whose group was left
// out, so that the next mask skips the combinations giving the same key.
QByteArray buildCandidate(const std::vector<Group>& groups, std::int64_t* mask) {
    QByteArray out;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const bool last = g + 1 == groups.size();
        if (!last && (*mask & (std::int64_t(1) << group.bit)) == 0) {
            for (const Qualifier& qualifier : group.qualifiers) {
                *mask &= ~(std::int64_t(1) << qualifier.bit);
            }
            continue;
        }
        if (!group.name.isEmpty()) {
            out += '.' + group.name;
        }
        for (const Qualifier& qualifier : group.qualifiers) {
            if (*mask & (std::int64_t(1) << qualifier.bit)) {
                out += '.' + qualifier.text;
            }
        }
        out += group.suffix;
    }
    if (out.startsWith('.')) {
        out.remove(0, 1);
    }
    return out;
}

// A bottom-right colour of 0 (absent or black) means "the same as the outline".
LineRecord makeLine(int line, int color, int bcolor) {
    return LineRecord{line, color, bcolor == 0 ? color : bcolor};
}

}  // namespace

void visitStyledCandidates(const QByteArray& key,
                           const std::function<bool(const QByteArray&)>& visit) {
    if (key.isEmpty() || !isDelimiter(key.front())) {
        visit(key);
        return;
    }
    std::vector<Group> groups;
    const int bits = parseGroups(key, &groups);
    if (bits == 1) {
        visit(key.mid(1));
        return;
    }
    if (bits > kMaxStyledBits) {
        return;
    }
    for (std::int64_t mask = (std::int64_t(1) << (bits - 1)) - 1; mask >= 0; --mask) {
        const QByteArray candidate = buildCandidate(groups, &mask);
        if (!candidate.isEmpty() && visit(candidate)) {
            return;
        }
    }
}

std::vector<QByteArray> styledCandidates(const QByteArray& key) {
    std::vector<QByteArray> candidates;
    visitStyledCandidates(key, [&candidates](const QByteArray& candidate) {
        candidates.push_back(candidate);
        return false;
    });
    return candidates;
}

QString ConfigStore::getStyledString(const QByteArray& key) const {
    QString value;
    visitStyledCandidates(key, [this, &value](const QByteArray& candidate) {
        value = getString(candidate);
        return !value.isEmpty();
    });
    return value;
}

QString ConfigStore::getStyledString(const QString& key) const {
    return getStyledString(key.toLatin1());
}

int ConfigStore::getStyledInt(const QByteArray& key) const {
    return parseInt(getStyledString(key));
}

int ConfigStore::getStyledInt(const QString& key) const {
    return getStyledInt(key.toLatin1());
}

PositionRecord ConfigStore::readPosition(const QByteArray& prefix) const {
    return PositionRecord{getStyledInt(prefix + ".x"), getStyledInt(prefix + ".y"),
                          getStyledInt(prefix + ".width"), getStyledInt(prefix + ".height")};
}

RectRecord ConfigStore::readRect(const QByteArray& prefix) const {
    return RectRecord{getStyledInt(prefix + ".left"), getStyledInt(prefix + ".top"),
                      getStyledInt(prefix + ".right"), getStyledInt(prefix + ".bottom")};
}

LineRecord ConfigStore::readLine(const QByteArray& prefix) const {
    return makeLine(getStyledInt(prefix + ".line"), getStyledInt(prefix + ".color"),
                    getStyledInt(prefix + ".bcolor"));
}

PositionRecord ConfigStore::readPositionPlain(const QByteArray& prefix) const {
    return PositionRecord{getInt(prefix + ".x"), getInt(prefix + ".y"), getInt(prefix + ".width"),
                          getInt(prefix + ".height")};
}

LineRecord ConfigStore::readLinePlain(const QByteArray& prefix) const {
    return makeLine(getInt(prefix + ".line"), getInt(prefix + ".color"),
                    getInt(prefix + ".bcolor"));
}

QRect ConfigStore::readWindowRect(const QByteArray& prefix) const {
    const PositionRecord position = readPositionPlain(prefix + ".rect");
    return QRect(position.x, position.y, position.width, position.height);
}

void ConfigStore::writeWindowRect(const QByteArray& prefix, const QRect& rect) {
    setInt(prefix + ".rect.x", rect.x());
    setInt(prefix + ".rect.y", rect.y());
    setInt(prefix + ".rect.width", rect.width());
    setInt(prefix + ".rect.height", rect.height());
}
