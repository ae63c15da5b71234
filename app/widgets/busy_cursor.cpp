#include "app/widgets/busy_cursor.h"

#include "app/flow/exchange_flow.h"

#include <QCursor>
#include <QGuiApplication>

namespace velluno {

BusyCursor::BusyCursor(QObject* parent) : QObject(parent) {}

BusyCursor::~BusyCursor() {
    if (m_running_flows > 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void BusyCursor::follow(const ExchangeFlow* flow) {
    connect(flow, &ExchangeFlow::running_changed, this, &BusyCursor::flow_changed);
}

// Each flow tells when it starts running and when it stops, in turn.
void BusyCursor::flow_changed(bool running) {
    if (running) {
        if (m_running_flows++ == 0) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    } else if (--m_running_flows == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace velluno
