#pragma once

#include <QObject>

namespace velluno {

class ExchangeFlow;

// Shows the busy cursor while an exchange the user waits for runs. A window
// names the flows that count (a query, a song's loading); a flow that runs on
// its own, such as the play-count poll's ticks, is left out, so the cursor
// does not flash with each of them. The previous cursor comes back once no
// named flow runs, or when this goes.
class BusyCursor final : public QObject {
    Q_OBJECT

public:
    explicit BusyCursor(QObject* parent);
    ~BusyCursor() override;

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void follow(const ExchangeFlow* flow);

private:
    void flow_changed(bool running);

    int m_running_flows = 0;
};

} // namespace velluno
