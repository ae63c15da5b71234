#pragma once

#include "app/answer_checks.h"

#include <QString>

namespace velluno {

// The status line's words for a flow's trouble: "查询失败：无法连接 host" or,
// for a cancelled exchange, "查询已取消". `subject` names what failed, such
// as status_texts::kQuery.
QString trouble_text(const QString& subject, const Trouble& trouble);

// Why an exchange failed, naming the host and the bound where they matter.
QString failure_reason(const ExchangeFailure& failure);

} // namespace velluno
