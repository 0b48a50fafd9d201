// Tools, Request properties: the next request's method, headers, query and body.
#include "app/address_bar.h"
#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/request_properties_dialog.h"
#include "app/session.h"
#include "config/device_headers.h"

#include <QComboBox>

void MainFrame::editRequestProperties() {
    NavigationRequest& request = session_.request();
    if (const QString typed = addressBar_->typedAddress().trimmed(); !typed.isEmpty())
        request.address = typedAddress(typed);
    const int encoding = session_.documentEncoding() >= 0 ? session_.documentEncoding()
                                                          : session_.encodings().defaultIndex();
    RequestPropertiesDialog dialog(request, readDeviceHeaders(session_.phone().store()), encoding,
                                   this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    request = dialog.request();
    // In memory only: the device's file keeps its own headers.
    writeDeviceHeaders(session_.phone().store(), dialog.permanentHeaders());
    // Going to the typed address sends the edited request, so the box must show its address.
    addressBar_->box()->setEditText(request.address.text);
}
