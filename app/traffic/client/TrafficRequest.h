#pragma once

// Runs one blocking traffic-server call on a thread made for it and hands
// its reply (or nothing) to `finish` on the main queue without waiting;
// the reply is dropped when the receiver has gone. Everything the call
// needs is captured by value.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/traffic/client/RankingPostData.h"
#include "platform/base/Guard.h"
#include "platform/base/Value.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"

template <class Receiver>
void startTrafficRequest(std::weak_ptr<Receiver> receiver,
                         std::function<RankingPostData::Reply(RankingPostData&)> request,
                         std::function<void(Receiver&, const RankingPostData::Reply&)> finish) {
    rt::Thread::detach([receiver = std::move(receiver), request = std::move(request), finish = std::move(finish)] {
        RankingPostData client;
        auto reply = request(client);
        rt::DispatchQueue::main()->async(base::guard(receiver, [finish, reply = std::move(reply)](Receiver& self) {
            finish(self, reply);
        }));
    });
}
