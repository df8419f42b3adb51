// Requests to the game's server. Every answer of /api/ is JSON; an error
// answer carries {"error": sentence}, which callers show as it is.

async function request(method, path, body, contentType) {
  const init = { method, headers: {} };
  if (body !== undefined) {
    init.headers['Content-Type'] = contentType || 'application/json';
    init.body = contentType ? body : JSON.stringify(body);
  }
  let response;
  try {
    response = await fetch(path, init);
  } catch {
    return { ok: false, error: 'The game\'s server does not answer.' };
  }
  let data = null;
  try {
    data = await response.json();
  } catch {
    data = null;
  }
  if (!response.ok) {
    const error = data && typeof data.error === 'string' ? data.error : `${method} ${path} failed (${response.status}).`;
    return { ok: false, error, status: response.status };
  }
  return { ok: true, data };
}

export const getJson = (path) => request('GET', path);
export const postJson = (path, body) => request('POST', path, body);
export const deleteJson = (path) => request('DELETE', path);
export const putText = (path, text) => request('PUT', path, text, 'text/plain; charset=utf-8');
