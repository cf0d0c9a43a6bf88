// Drops a status on purpose. Every status type fails to build when its value is dropped; where
// dropping one is right, the call says so through this function, with the reason beside it.
#pragma once

template <typename Status>
constexpr void DiscardStatus(Status /*status*/) {}
