#include "http/os.h"

#include <windows.h>
// After windows.h, which it needs.
#include <iphlpapi.h>

namespace roof::http {

void listen_alone(boost::asio::ip::tcp::acceptor& acceptor) {
  // Without it, a second server that asks for SO_REUSEADDR could take over the port.
  BOOL yes = TRUE;
  setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
             reinterpret_cast<const char*>(&yes), sizeof yes);
}

std::vector<boost::asio::ip::address> interface_addresses() {
  std::vector<boost::asio::ip::address> addresses;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // The list may grow between the call that sizes it and the one that fills it.
  for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
    buffer.resize(size);
    result = GetAdaptersAddresses(
        AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) return addresses;
  for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
       adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp) continue;
    for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next)
      if (std::optional<boost::asio::ip::address> address = address_of(unicast->Address.lpSockaddr))
        addresses.push_back(*address);
  }
  return addresses;
}

std::size_t connections_allowed(std::size_t wanted) {
  return wanted;  // Winsock sets no limit of its own below the server's
}

void return_large_blocks() {
  // The Windows heap takes blocks of this size from the system directly.
}

void release_free_memory() {
  HeapCompact(GetProcessHeap(), 0);
}

}  // namespace roof::http
