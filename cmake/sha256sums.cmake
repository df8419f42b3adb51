# Writes SHA256SUMS in DIR for FILES (names in DIR, between commas), in the form
# that sha256sum -c reads.
set(sums "")
string(REPLACE "," ";" FILES "${FILES}")
foreach(name ${FILES})
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${DIR}/SHA256SUMS "${sums}")
