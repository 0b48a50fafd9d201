// The page's form controls as the keys and the phone's windows change them: picking boxes,
// editing texts in place, the list menus and the input window coming back, reset and submit.
#include "xhtml_browser/xhtml_view.h"

#include "browser/input_field.h"
#include "browser/select_group.h"
#include "browser/wml_navigator.h"
#include "config/config_store.h"
#include "core/log_sink.h"
#include "xhtml_browser/xhtml_form.h"

#include <algorithm>

// Opens the select's list menu just below its box. The page coordinates become window coordinates
// by taking off the scroll offset and adding the view's corner. For example, a box with left 10
// and bottom 40, scrolled by (0, 30) in a view at (2, 20), opens at (12, 31).
void XhtmlView::openFocusedList() {
    const XhtmlLink* item = focusedItem();
    if (!item || item->kind != XhtmlItemKind::Select || !hooks_.openList)
        return;
    const QPoint at(item->box.left() - scroll_.x() + view_.left(),
                    item->box.bottom() + 1 - scroll_.y() + view_.top());
    hooks_.openList(layout_->selects(), item->select, at);
}

void XhtmlView::pickFocusedOption() {
    const XhtmlLink* item = focusedItem();
    if (!item || item->kind != XhtmlItemKind::Option)
        return;
    const int select = item->select;
    // The choice is made in the page's select groups first; the option items then read their marks
    // from there.
    layout_->selects()->chooseOption(item->optionGroup, item->option);
    // Every option of the select shows its mark as the choice left it.
    std::vector<int> options;
    const auto& items = layout_->links();
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[std::size_t(i)].kind == XhtmlItemKind::Option &&
            items[std::size_t(i)].select == select)
            options.push_back(i);
    }
    itemsChanged(options);
    runAction(actionsOf(*focusedItem()).onSelect);
}

// Nothing happens without a page or for a group the page's selects do not hold. Only the first
// item of the group's root select is refreshed.
void XhtmlView::selectListClosed(int group) {
    if (!layout_)
        return;
    const SelectGroups& groups = *layout_->selects();
    if (!groups.contains(group))
        return;
    const int select = groups[group].root;
    const auto& items = layout_->links();
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[std::size_t(i)].select == select) {
            itemsChanged({i});
            return;
        }
    }
}

// The item is found by the identity of its field object, not by comparing texts.
void XhtmlView::inputWindowClosed(const InputField& field) {
    if (!layout_)
        return;
    const auto& items = layout_->links();
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[std::size_t(i)].field.get() == &field) {
            itemsChanged({i});
            return;
        }
    }
}

// A refreshed item can change the page's size, so the bars are recomputed and the current offset
// is scrolled to again, which keeps it within the new range.
void XhtmlView::itemsChanged(const std::vector<int>& indexes) {
    layout_->refreshItems(indexes);
    updateBars();
    scrollTo(scroll_);
}

InputField* XhtmlView::editedField() const {
    if (!layout_ || editing_ < 0 || editing_ >= int(layout_->links().size()))
        return nullptr;
    return layout_->links()[std::size_t(editing_)].field.get();
}

// The item at index must have a field, because editedField() is dereferenced without a check. Any
// pending multi-tap is stopped before editing begins.
void XhtmlView::startEditing(int index) {
    editing_ = index;
    typing_.stop();
    editedField()->startEditing();
    itemsChanged({index});
    runAction(configuredString(layout_->links()[std::size_t(index)], ".onactivate"));
}

// A field that has vanished with its page simply ends the editing. A key that leaves the field
// inactive finishes the edit the same way as leaving it.
void XhtmlView::editKey(int code) {
    InputField* field = editedField();
    if (!field) {
        editing_ = -1;
        return;
    }
    typing_.pressKey(*field, code);
    if (!field->active) {
        finishEditing();
        return;
    }
    itemsChanged({editing_});
}

void XhtmlView::typeIntoField(int code, bool fromKeyboard) {
    InputField* field = editedField();
    if (!field) {
        editing_ = -1;
        return;
    }
    typing_.typeChar(*field, code, fromKeyboard, phoneStore_.getInt("phone.key.delay"),
                     hooks_.sameKey);
    itemsChanged({editing_});
}

// The index is taken before editing_ is cleared, so the item can still be refreshed and its select
// action run.
void XhtmlView::finishEditing() {
    const int index = editing_;
    editing_ = -1;
    typing_.stop();
    itemsChanged({index});
    runAction(actionsOf(layout_->links()[std::size_t(index)]).onSelect);
}

// Resetting can change several items of the form at once, so the bars and scroll are updated here
// without a per-item refresh.
void XhtmlView::resetFocusedForm() {
    const XhtmlLink* item = focusedItem();
    if (!item || !item->form)
        return;
    resetXhtmlForm(item->form, *layout_);
    updateBars();
    scrollTo(scroll_);
}

void XhtmlView::pickFocusedInput() {
    const XhtmlLink* item = focusedItem();
    if (!item)
        return;
    if (item->kind == XhtmlItemKind::CheckBox) {
        layout_->setItemChecked(focused_, !item->checked);
    } else if (item->kind == XhtmlItemKind::Radio) {
        const auto& items = layout_->links();
        for (int i = 0; i < int(items.size()); ++i) {
            const XhtmlLink& other = items[std::size_t(i)];
            if (i != focused_ && other.kind == XhtmlItemKind::Radio && other.checked &&
                other.form == item->form && other.name == item->name)
                layout_->setItemChecked(i, false);
        }
        layout_->setItemChecked(focused_, true);
    } else {
        // Items of any other kind get no repaint and no action.
        return;
    }
    repaint();
    runAction(actionsOf(*item).onSelect);
}

void XhtmlView::submitFocusedForm() {
    const XhtmlLink* item = focusedItem();
    if (!item || !item->form || !navigator_)
        return;
    const auto& forms = layout_->forms();
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const XhtmlFormRecord& record) {
        return record.element == item->form;
    });
    if (form == forms.end())
        return;
    // What a handset would refuse to send stays here, and the developer learns why.
    const QString refusal = xhtmlFormRefusal(*form, *layout_);
    if (!refusal.isEmpty()) {
        logSink().addMessage(refusal, kLogTagYellow);
        return;
    }
    navigator_->navigate(xhtmlFormRequest(completedXhtmlForm(*form, *layout_, focused_), address_,
                                          navigator_->documentCodePage()));
}
