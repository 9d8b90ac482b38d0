#include "http/admission.h"

#include "http/host_check.h"

namespace roof::http {
namespace {

Refusal check_host(const RequestHead& head, const AdmissionPolicy& policy, const Arrival& arrival) {
  std::optional<HostField> host = read_host(head.host);
  if (!host || !is_own_host(*host, policy.machine_name, arrival.reached))
    return {403, "foreign_host",
            head.host.empty() ? "a request must name its Host"
                              : "the Host " + std::string(head.host) + " is not this machine"};
  if (host->port != arrival.port)
    return {403, "foreign_host",
            "the Host " + std::string(head.host) + " names another port than this server's"};
  return {};
}

// Who asks comes before what is asked: a foreign page is refused as such on any path.
Refusal check_origin(const RequestHead& head, bool served, const BodyType& body) {
  if (Refusal refusal = check_site(head); refusal.status != 0) return refusal;
  if (!changes_data(head.method)) return {};
  return served ? check_computing_request(head, body) : check_request_origin(head);
}

}  // namespace

Admission admit(const AdmissionPolicy& policy, const RequestHead& head, const Arrival& arrival,
                bool served, const BodyType& body) {
  if (Refusal refusal = check_host(head, policy, arrival); refusal.status != 0)
    return {refusal, {}};
  if (Refusal refusal = check_origin(head, served, body); refusal.status != 0) return {refusal, {}};
  // After the origin's: a request of another origin is refused as such, key or none.
  if (policy.key) return policy.key(head);
  return {};
}

}  // namespace roof::http
