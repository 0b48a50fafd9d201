#include "config/device_headers.h"

#include "config/config_store.h"

namespace {

constexpr char kNameKey[] = "http.header.%d.attr";
constexpr char kValueKey[] = "http.header.%d.value";

}  // namespace

HeaderList readDeviceHeaders(const ConfigStore& device) {
    HeaderList headers;
    for (int i = 0;; ++i) {
        const QString name = device.getStringAt(kNameKey, i);
        if (name.isEmpty())
            return headers;
        headers.emplace_back(name, device.getStringAt(kValueKey, i));
    }
}

void writeDeviceHeaders(ConfigStore& device, const HeaderList& headers) {
    const int previous = int(readDeviceHeaders(device).size());
    int index = 0;
    for (const auto& [name, value] : headers) {
        device.setStringAt(kNameKey, index, name);
        device.setStringAt(kValueKey, index, value);
        ++index;
    }
    for (; index < previous; ++index) {
        device.setStringAt(kNameKey, index, QString());
        device.setStringAt(kValueKey, index, QString());
    }
}
