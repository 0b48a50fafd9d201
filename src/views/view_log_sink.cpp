#include "views/view_log_sink.h"

#include <ostream>

void ViewLogSink::refresh() {
    traffic_.refresh();
    messages_.refresh();
}

void HeadlessLogSink::print(std::ostream& out) const {
    for (const TextViewModel* view : {static_cast<const TextViewModel*>(&traffic()),
                                      static_cast<const TextViewModel*>(&messages())}) {
        for (int i = 0; i < view->lineCount(); ++i) {
            out << view->line(i).toStdString() << '\n';
        }
    }
}
