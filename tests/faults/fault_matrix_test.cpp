// Network faults and hostile answers through the real windows: a loopback
// proxy passes the program's requests to the stand-in service and puts one
// fault at one request point. Whatever comes, the program must not crash,
// must settle within the (shortened) transfer bounds, must leave its windows
// in the state it shows for that failure and must say on the status line why.
//
// The points come from the build (VELLUNO_FAULT_POINTS), so that the main
// window's, the info window's and the poll's rows run side by side.

#include "tests/faults/fault_matrix.h"

#include <QtTest>

using namespace velluno::test;

class FaultMatrixTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_matrix.init_test_case(); }
    void init() { m_matrix.init(); }
    void cleanup() { m_matrix.cleanup(); }

    void faultAtRequestPoint_data() { add_fault_rows({VELLUNO_FAULT_POINTS}); }
    void faultAtRequestPoint() { m_matrix.run_row(); }

private:
    FaultMatrix m_matrix;
};

QTEST_MAIN(FaultMatrixTest)
#include "fault_matrix_test.moc"
