#pragma once

#include <filesystem>

namespace backend {

class Server;

// The data provider's violation query, which answers for the car asked:
//   GET host.provViolation /wz/query?key=…&city=…&hphm=…&engineno=…&classno=…
// The reply is the reply file's (query@engineno=E.json for an engine number
// that has one, else query.json, under `dataDir`'s
// host.provViolation/GET/wz), with the result's "hphm" the plate asked, so
// a query for 浙BA1234 answers 浙BA1234's violations. A result that is not
// an object (a refusal) goes out as the file has it.
class ViolationQuery {
public:
    // False (nothing registered) when query.json is missing or not JSON.
    static bool install(Server& server, const std::filesystem::path& dataDir);
};

}  // namespace backend
