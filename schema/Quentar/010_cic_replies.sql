-- Replies of the crime information center, stored by the outside CIC
-- service under the request id of the query they answer.

CREATE TABLE CicReplies (
  RequestUniqueFKey varchar(40),
  [DATETIME] datetime,
  MessageType varchar(20) COLLATE NOCASE,
  MessageText text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CicReplies_Request ON CicReplies (RequestUniqueFKey);
