#pragma once

#include "app/reading/answer_checks.h"

#include <QString>

namespace velluno {

// The status line's words for a failed fetch: "查询失败：无法连接 host" or,
// for a cancelled exchange, "查询已取消". `subject` names what failed, such
// as status_texts::kQuery.
QString failure_text(const QString& subject, const FetchFailure& what);

// Why an exchange failed, naming the host and the bound where they matter.
QString failure_reason(const ExchangeFailure& failure);

} // namespace velluno
