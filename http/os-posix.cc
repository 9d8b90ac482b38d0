#include "http/os.h"

#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/resource.h>

namespace roof::http {

void listen_alone(boost::asio::ip::tcp::acceptor& acceptor) {
  // Never SO_REUSEPORT, which would share the port with a second server.
  acceptor.set_option(boost::asio::socket_base::reuse_address(true));
}

std::vector<boost::asio::ip::address> interface_addresses() {
  std::vector<boost::asio::ip::address> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0) continue;
    if (std::optional<boost::asio::ip::address> address = address_of(i->ifa_addr))
      addresses.push_back(*address);
  }
  freeifaddrs(interfaces);
  return addresses;
}

std::size_t connections_allowed(std::size_t wanted) {
  constexpr std::size_t kOwnFiles = 64;  // standard streams, the listening socket, the pool's
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 0;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
  }
  std::size_t open = files.rlim_cur == RLIM_INFINITY ? wanted + kOwnFiles : files.rlim_cur;
  std::size_t fit = open > 2 * kOwnFiles ? open - kOwnFiles : open / 2;
  return fit < wanted ? fit : wanted;
}

void return_large_blocks() {
  // A fixed threshold: glibc's own rises to the largest block freed, after which blocks of a few
  // megabytes stay in the heaps of the threads that freed them.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void release_free_memory() {
  malloc_trim(0);  // every arena's free pages, the pool threads' among them
}

}  // namespace roof::http
