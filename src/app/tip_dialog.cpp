/*
 * Shows one tip from a fixed list in a dialog, with a Next tip button for another tip and a check
 * box that is saved as show_tips when the dialog ends. The constructor builds a framed area
 * holding a heading and the tip label, then the check box and the button box, and shows a first
 * tip before returning. pick_ chooses each tip's index from the list size; when none is given, it
 * draws at random, so a test can pass a fixed choice. done stores the check box however the dialog
 * ends, since QDialog routes reject through done as well.
 */
#include "app/tip_dialog.h"

#include "config/config_store.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// The function-local static builds the list once, on first use, and every later call returns the
// same object.
const QStringList& tips() {
    static const QStringList texts = {
        QStringLiteral("You can browse WML documents on your local disk either by using "
                       "'File/Open' or by typing their path or a 'file:///...' address in the "
                       "address box."),
        QStringLiteral("The address box remembers what you opened. Click its triangle and "
                       "choose an address to open it again."),
        QStringLiteral("Can't see your document due to XML errors? The Messages view lists "
                       "them; double-click one to see its line in the source."),
        QStringLiteral("There is a good way to keep your favourite pages. Open the page, "
                       "choose 'Bookmarks/Add bookmark' and type a title. The page is then one "
                       "click away in the 'Bookmarks' menu."),
        QStringLiteral("If you can't read the source of the document for all its encoded "
                       "characters, check 'Decode entities' in the 'View' menu or press its "
                       "button on the toolbar: the entities are shown as the characters they "
                       "stand for."),
        QStringLiteral("Select 'Window/Arrange' to put the phone at the top left and the "
                       "views beside it."),
        QStringLiteral("If you need to send a POST request again, choose 'Tools/Restore "
                       "request'."),
        QStringLiteral("The traffic window shows all the HTTP traffic of your requests."),
        QStringLiteral("You can use the phone by clicking its keys with the mouse or with "
                       "the keyboard: arrows, Enter for OK, Backspace for BACK, Esc for "
                       "CANCEL. Be sure the phone window has the focus."),
        QStringLiteral("Ctrl+L takes you to the address box; type an address and press "
                       "Enter."),
        QStringLiteral("You can search for a text in every view. Choose 'Search' in the Edit "
                       "menu or press Ctrl+F."),
        QStringLiteral("Keys make the work quicker: Ctrl+F to find, Ctrl+A to select all, "
                       "Ctrl+C to copy, Enter to go, F5 to reload, Alt+Left to go back."),
        QStringLiteral("Every document can be saved to the local disk or opened by the "
                       "desktop's own application with 'Tools/Open in browser'."),
        QStringLiteral("The contents of the views can be copied to the clipboard: select what "
                       "you need with the mouse and press Ctrl+C."),
        QStringLiteral("Right-click the phone to copy the text it shows, or the whole card "
                       "or page."),
        QStringLiteral("A command you need is disabled? Click the window it works on and try "
                       "again."),
        QStringLiteral("Change the phone by choosing one in the 'Device' menu, or step through "
                       "them with [ and ]. To send a request with the new phone's headers, "
                       "press 'Reload'."),
        QStringLiteral("To find an XML error in the document, double-click its message: the "
                       "line of the source holding it is selected."),
        QStringLiteral("Still can't read the contents? Choose another character set in "
                       "'View/Encoding'."),
        QStringLiteral("Every window but the phone can be taken off the screen with its button "
                       "on the toolbar or its item in the 'View' menu; 'View/Phone' brings a "
                       "closed phone window back."),
    };
    return texts;
}

TipDialog::TipDialog(ConfigStore& config, QWidget* parent, std::function<int(int)> pick)
    : QDialog(parent),
      config_(config),
      pick_(std::move(pick)),
      tip_(new QLabel(this)),
      showAtStartup_(new QCheckBox(tr("Shows tips at startup"), this)) {
    // An empty pick_ falls back to the global generator, whose bounded(count) gives 0 to count-1:
    // with the 20 tips, an index from 0 to 19.
    if (!pick_)
        pick_ = [](int count) { return int(QRandomGenerator::global()->bounded(count)); };
    setWindowTitle(tr("Tip of the day"));
    auto* area = new QFrame(this);
    area->setFrameShape(QFrame::StyledPanel);
    // The Base role with autofill paints the area in the text background colour, which sets the
    // tip apart from the rest of the dialog.
    area->setBackgroundRole(QPalette::Base);
    area->setAutoFillBackground(true);
    auto* heading = new QLabel(tr("<b>Do you know...</b>"), area);
    tip_->setWordWrap(true);
    // The minimum size keeps a short tip from shrinking the dialog.
    tip_->setMinimumSize(360, 90);
    tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->addWidget(heading);
    // Stretch 1 gives the tip label any spare height in the area.
    areaLayout->addWidget(tip_, 1);

    // Any nonzero show_tips checks the box; done writes back only 0 or 1.
    showAtStartup_->setChecked(config_.getInt("show_tips") != 0);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(tr("&Next tip"), QDialogButtonBox::ActionRole);
    // Close is the default button, so pressing Enter closes the dialog rather than showing the
    // next tip.
    buttons->addButton(QDialogButtonBox::Close)->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TipDialog::showNextTip);
    // Close has the reject role, so its click emits rejected; no accepted signal is connected
    // because no button accepts.
    connect(buttons, &QDialogButtonBox::rejected, this, &TipDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area, 1);
    layout->addWidget(showAtStartup_);
    layout->addWidget(buttons);
    // A tip is set here, so the dialog never appears with an empty label.
    showNextTip();
}

QString TipDialog::tipText() const {
    return tip_->text();
}

void TipDialog::showNextTip() {
    // QStringList::value gives an empty string for an index outside the list, so a pick returning
    // -1 or the count shows a blank tip instead of failing.
    tip_->setText(tips().value(pick_(int(tips().size()))));
}

void TipDialog::done(int result) {
    // Saving when the dialog ends, rather than on each toggle, stores only the box's final state.
    config_.setInt("show_tips", showAtStartup_->isChecked() ? 1 : 0);
    QDialog::done(result);
}
