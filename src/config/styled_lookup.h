#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

// The file keys a styled key (one beginning with ':', '/' or '.') stands for, most specific
// first. Groups (':name') and the qualifiers attached to them ('/state') can each be left out,
// so ":widget/left.frame" tries widget.left.frame, then widget.frame; the last group and the
// suffixes ('.part') are always kept. A key with more than 32 groups and qualifiers has no
// candidates; a key not beginning with a delimiter is its own only candidate.
//
// visit is called with each candidate in order until it returns true.
void visitStyledCandidates(const QByteArray& key,
                           const std::function<bool(const QByteArray&)>& visit);

std::vector<QByteArray> styledCandidates(const QByteArray& key);
