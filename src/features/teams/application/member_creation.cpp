/*
 * Passes a member's creation on to the repository and steps in for one failure only,
 * MemberNotAddedFailure; other exceptions reach the caller without `keep` being run.
 */
#include "features/teams/application/member_creation.h"

#include <exception>
#include <optional>
#include <utility>

namespace kelza {

QCoro::Task<QString> createMemberKeepingAccount(std::shared_ptr<TeamsRepository> repository, qint64 teamId,
                                                NewMember member, KeepAccount keep)
{
    // Filled in the handler and used after it, so `keep` runs once the handler has ended.
    std::optional<std::pair<qint64, QString>> account;
    std::exception_ptr failure;
    try {
        auto creating = repository->createMember(teamId, std::move(member));
        co_return co_await creating;
    } catch (const MemberNotAddedFailure &notAdded) {
        account.emplace(notAdded.userId(), notAdded.temporaryPassword());
        failure = std::current_exception();
    }
    keep(account->first, account->second);
    std::rethrow_exception(failure);
}

} // namespace kelza
