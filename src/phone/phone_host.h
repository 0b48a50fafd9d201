#pragma once

#include "browser/wml_navigator.h"

class ConfigStore;
class PhoneConfig;
class ResourceProvider;
class TextViewModel;

// What the phone side of the program needs of whoever drives it (the session): the
// configurations, the resources of the page shown, the WML context view's lines, and the
// navigation its browsers ask for. Declared here so that the phone never depends on the
// program above it.
class PhoneHost : public WmlNavigator {
public:
    virtual ConfigStore& config() = 0;
    virtual PhoneConfig& phone() = 0;
    virtual ResourceProvider& resourceProvider() = 0;
    virtual TextViewModel& contextLines() = 0;
};
