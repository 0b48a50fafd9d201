/*
 * Turns WML task markup into WmlTask records. parseTask reads one go, prev or refresh element: a
 * go keeps its href, method and header attributes unsubstituted, and each of the three collects
 * its setvar assignments, with variables substituted, and its postfield pairs as written.
 * registerDo runs parseTask on every element child of a do element, then fills the registered
 * fields and puts the task into the list, replacing one of the same name.
 */
#include "browser/wml_task.h"

#include "markup/tree_access.h"

#include <algorithm>

// A repeated name overwrites its value in place, so names stay unique and keep the position of
// their first assignment; setvar x=1 then x=2 leaves the one pair x=2.
void WmlTask::addAssignment(const QString& name, const QString& value) {
    const qsizetype index = setvarNames.indexOf(name);
    if (index >= 0) {
        setvarValues[index] = value;
    } else {
        setvarNames.append(name);
        setvarValues.append(value);
    }
}

WmlTask WmlTask::goTo(const QString& address) {
    WmlTask task;
    task.kind = TaskKind::Go;
    task.href = address;
    return task;
}

void parseTask(const xmlNode* element, const WmlContext& context, WmlTask* task) {
    // Clearing first means an element that is not go, prev or refresh leaves a task of kind None
    // with nothing left from an earlier parse.
    task->clear();
    if (isElement(element, "go")) {
        task->kind = TaskKind::Go;
        task->href = context.readWmlAttribute(element, "href", Substitution::None);
        task->method = context.readWmlAttribute(element, "method", Substitution::None);
        task->sendReferer =
            context.readWmlAttribute(element, "sendreferer", Substitution::None) == "true";
        task->acceptCharset =
            context.readWmlAttribute(element, "accept-charset", Substitution::None);
        task->cacheControl = context.readWmlAttribute(element, "cache-control", Substitution::None);
    } else if (isElement(element, "prev")) {
        task->kind = TaskKind::Prev;
    } else if (isElement(element, "refresh")) {
        task->kind = TaskKind::Refresh;
    } else {
        return;
    }
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (isElement(child, "setvar")) {
            const QString name = context.readWmlAttribute(child, "name", Substitution::Variables);
            if (!name.isEmpty()) {
                task->addAssignment(
                    name, context.readWmlAttribute(child, "value", Substitution::Variables));
            }
        } else if (isElement(child, "postfield")) {
            const QString name = context.readWmlAttribute(child, "name", Substitution::None);
            // An empty name drops the field; unlike setvars, postfields keep duplicate names, in
            // document order.
            if (!name.isEmpty()) {
                task->postfieldNames.append(name);
                task->postfieldValues.append(
                    context.readWmlAttribute(child, "value", Substitution::None));
            }
        }
    }
}

void registerDo(const xmlNode* element, const WmlContext& context, std::vector<WmlTask>* tasks) {
    WmlTask task;
    // Each element child restarts the task through clear, so only the last one counts: a do
    // holding go then prev registers a prev, and a do without element children registers kind
    // None.
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            parseTask(child, context, &task);
        }
    }
    task.name = context.readWmlAttribute(element, "name", Substitution::None);
    // A nameless do is keyed by its type, so two nameless do elements of the same type replace
    // each other in the list.
    if (task.name.isEmpty()) {
        task.name = context.readWmlAttribute(element, "type", Substitution::Variables);
    }
    task.label = context.readWmlAttribute(element, "label", Substitution::Variables);
    task.doType = context.readWmlAttribute(element, "type", Substitution::Variables);
    task.optional =
        context.readWmlAttribute(element, "optional", Substitution::Variables) == "true";
    const auto same = std::find_if(tasks->begin(), tasks->end(),
                                   [&](const WmlTask& other) { return other.name == task.name; });
    // Replacing keeps the old task's position in the list while taking all of the new task's
    // fields.
    if (same != tasks->end()) {
        *same = std::move(task);
    } else {
        tasks->push_back(std::move(task));
    }
}
