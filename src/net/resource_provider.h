#pragma once

#include <QString>

struct LoadedDocument;

// Gives browsers the images and style sheets of the page they show.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;
    // The loaded resource at address (relative to the page's address), or none while it is
    // being fetched or when it failed; its arrival is announced so the page can ask again.
    virtual const LoadedDocument* getResource(const QString& address) = 0;
    // Whether the resource at address was asked for and has neither arrived nor failed: a page
    // that must wait for it (its style sheets) tells waiting from giving up by this.
    virtual bool isPending(const QString& /*address*/) { return false; }
};
