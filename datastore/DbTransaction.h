#pragma once
// All or nothing for a writer of the data store: the statements run between construction and
// Commit take effect together; leaving the scope without a successful Commit rolls them back,
// so a failure part-way leaves the database as it was.
#include "datastore/CAdoConn.h"

class DbTransaction {
public:
    explicit DbTransaction(CAdoConn& connection) : m_conn(connection), m_bOpen(connection.BeginTrans() == 1) {}
    ~DbTransaction()
    {
        if (m_bOpen && m_conn.InTrans())
            m_conn.RollbackTrans();
    }
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // False when the transaction could not be started (the connection has said why).
    bool IsOpen() const { return m_bOpen; }
    // 1 when the changes are permanent; 0 when they were not (they are then rolled back).
    int Commit()
    {
        if (!m_bOpen)
            return 0;
        m_bOpen = false;
        if (m_conn.CommitTrans() == 1)
            return 1;
        if (m_conn.InTrans())
            m_conn.RollbackTrans();
        return 0;
    }

private:
    CAdoConn& m_conn;
    bool m_bOpen;
};
