#pragma once

#include "browser/wml_context.h"

#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <vector>

// What a task does; the numbers are those of the action commands openurl, prev and refresh.
enum class TaskKind { None = 0, Go = 2, Prev = 3, Refresh = 4 };

// One WML task as read from the deck. Addresses and form fields are kept as written: a go is
// substituted and resolved as a whole when it runs.
struct WmlTask {
    TaskKind kind = TaskKind::None;
    QString href;
    QString method;
    // The go's request headers as written: Referer when sendReferer, Accept-Charset and
    // Cache-Control when not empty.
    bool sendReferer = false;
    QString acceptCharset;
    QString cacheControl;
    QStringList postfieldNames;
    QStringList postfieldValues;
    QStringList setvarNames;
    QStringList setvarValues;
    // Registered tasks (do elements, option onpick) only.
    QString name;
    QString label;
    QString doType;
    bool optional = false;

    void clear() { *this = WmlTask(); }
    // Replaces the value of a name already assigned, else appends the pair.
    void addAssignment(const QString& name, const QString& value);
    // A go to address.
    static WmlTask goTo(const QString& address);
};

// Reads a task element (go, prev, refresh; anything else gives kind None) into task.
void parseTask(const xmlNode* element, const WmlContext& context, WmlTask* task);

// Reads a do element and adds its task to tasks, or puts it in the place of the task of the
// same name.
void registerDo(const xmlNode* element, const WmlContext& context, std::vector<WmlTask>* tasks);
