#pragma once

#include <QString>

#include <utility>
#include <vector>

class ConfigStore;

// A header as name and value, in the order it is sent.
using HeaderList = std::vector<std::pair<QString, QString>>;

// The headers a device sends with every request: http.header.%d.attr and .value of its phone
// configuration, from 0 up to the first empty name.
HeaderList readDeviceHeaders(const ConfigStore& device);
// Writes the list from index 0 and empties the names left over from a longer list, so that
// reading it back gives exactly these headers.
void writeDeviceHeaders(ConfigStore& device, const HeaderList& headers);
