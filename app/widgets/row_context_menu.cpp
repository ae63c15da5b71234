#include "app/widgets/row_context_menu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>

namespace velluno {

namespace {

// A right click comes to the list's viewport, the Menu key to the list that
// has the focus: the filter watches both.
class RowContextMenuFilter final : public QObject {
public:
    RowContextMenuFilter(QAbstractItemView& list, RowMenuRequest request)
        : QObject(&list), m_list(list), m_request(std::move(request)) {
        m_list.installEventFilter(this);
        m_list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu ||
            (watched != &m_list && watched != m_list.viewport())) {
            return false;
        }
        const auto& asked = *static_cast<QContextMenuEvent*>(event);
        QWidget& viewport = *m_list.viewport();
        const QModelIndex cell = asked.reason() == QContextMenuEvent::Mouse
                                     ? m_list.indexAt(viewport.mapFromGlobal(asked.globalPos()))
                                     : m_list.currentIndex();
        if (cell.isValid()) {
            const QPoint at = asked.reason() == QContextMenuEvent::Mouse
                                  ? asked.globalPos()
                                  : viewport.mapToGlobal(m_list.visualRect(cell).center());
            m_request(cell.row(), at);
        }
        return true;
    }

private:
    QAbstractItemView& m_list;
    RowMenuRequest m_request;
};

} // namespace

void on_row_context_menu(QAbstractItemView& list, RowMenuRequest request) {
    new RowContextMenuFilter(list, std::move(request));
}

} // namespace velluno
