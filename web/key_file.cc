/*
 * Gets the server's key from its file, or makes the file when it is missing, and places that file
 * beside the database. A freshly written key is returned at once; a file that was already there,
 * or that appeared while the key was being written, goes through the checks of its state and then
 * of its text. A failure comes back as an empty key with a message for the user.
 */
#include "web/key_file.h"

#include "platform/owner_file.h"
#include "web/access_key.h"
#include "web/os.h"

namespace roof::web {

KeyFile read_or_make_key(const std::string& path) {
  PrivateFile file = read_private_file(path);
  if (file.state == PrivateFile::missing) {
    std::string bytes = system_random(kKeyBytes);
    if (bytes.size() != kKeyBytes)
      return {"", "cannot make a key for " + path + ": the system gave no random bytes"};
    std::string key = key_text(bytes);
    std::string error = platform::create_private_file(path, key + "\n");
    if (error.empty()) return {key, ""};
    // Another ROOFWEB made it meanwhile: its key is the one.
    file = read_private_file(path);
    // Still missing after the failed write means that no other process made it, so the write's own
    // error is reported.
    if (file.state == PrivateFile::missing)
      return {"", "cannot write the key file " + path + ": " + error};
  }
  if (file.state == PrivateFile::readable_by_others)
    return {"", "the key file " + path +
                    " may be read by other users than its owner, who could then use this server: "
                    "make it readable by its owner alone (chmod 600), or delete it to have a new "
                    "key made"};
  if (file.state == PrivateFile::owned_by_another)
    return {"", "the key file " + path +
                    " belongs to another user, who may read or change it and so use this server: "
                    "delete it to have a new key made, or start the server as its owner"};
  if (file.state == PrivateFile::unreadable)
    return {"", "cannot read the key file " + path + ": " + file.error};
  std::string text = file.content;
  // At most one line end is dropped, LF before CR; a second newline stays and fails is_key_text.
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  if (!is_key_text(text))
    return {"", "the key file " + path + " holds no key of ROOFWEB (" +
                    std::to_string(2 * kKeyBytes) +
                    " hex digits): delete it to have a new key made"};
  return {text, ""};
}

std::string key_file_beside(const std::string& data_file) {
  std::size_t slash = data_file.find_last_of(path_separators());
  // "/data.db" gives "/roofweb.key"; a path without a folder gives the bare file name.
  return (slash == std::string::npos ? std::string() : data_file.substr(0, slash + 1)) +
         kKeyFileName;
}

}  // namespace roof::web
